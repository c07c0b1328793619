#include "backends/sdl/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#if defined(FARM_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#else
#undef FARM_HAVE_X11
#endif

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace farm {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    const std::string word = Lower(text);
    if (word == "auto") return RendererChoice::Auto;
    if (word == "software") return RendererChoice::Software;
    if (word == "gpu") return RendererChoice::Gpu;
    return std::nullopt;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Google's SwiftShader,
    // Windows' own GL 1.1 ("GDI Generic").
    static constexpr std::array<std::string_view, 6> kNames = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"};
    const std::string name = Lower(glRenderer);
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

std::string ProbeGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char*(SDLCALL*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* text = getString ? getString(kGlRenderer) : nullptr)
            name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

bool DisplayLacksDirectRendering() {
#ifdef FARM_HAVE_X11
    // A connection of its own: SDL's does not exist yet, and the probe's child must not share one.
    if (!std::getenv("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool direct = false;
    // Mesa renders on a GPU only through DRI2 or DRI3, NVIDIA's driver through its own GLX.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        direct = direct || XQueryExtension(display, extension, &opcode, &event, &error);
    }
    XCloseDisplay(display);
    return !direct;
#else
    return false;
#endif
}

void GlProbe::Start() {
#ifndef _WIN32
    // Loading the GL driver to ask its name costs the process for good what it maps (llvmpipe:
    // some 70 MB, which SDL never unloads): a child process asks instead, while this one opens
    // its window. A child must not share a display connection already open here.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    int ends[2];
    if (pipe(ends) != 0) return;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (child == 0) {
        close(ends[0]);
        std::string name;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) name = ProbeGlRenderer();
        ssize_t written = write(ends[1], name.data(), name.size());
        (void)written;
        _exit(0);
    }
    close(ends[1]);
    child_ = child;
    pipe_ = ends[0];
#endif
}

std::string GlProbe::Finish() {
#ifdef _WIN32
    return ProbeGlRenderer();
#else
    if (child_ < 0) return ProbeGlRenderer();
    std::string name;
    char buffer[256];
    pollfd wait{pipe_, POLLIN, 0};
    // A driver that hangs costs two seconds at most, then the GPU renderer is tried.
    while (poll(&wait, 1, 2000) > 0) {
        ssize_t n = read(pipe_, buffer, sizeof buffer);
        if (n <= 0) break;
        name.append(buffer, static_cast<size_t>(n));
        if (name.size() > 4096) break;
    }
    Stop();
    return name;
#endif
}

void GlProbe::Stop() {
#ifndef _WIN32
    if (child_ < 0) return;
    close(pipe_);
    if (waitpid(child_, nullptr, WNOHANG) == 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    child_ = -1;
    pipe_ = -1;
#endif
}

bool ChoosesByDriver(std::optional<RendererChoice> asked, const char* fromEnvironment) {
    if (asked) return *asked == RendererChoice::Auto;
    if (!fromEnvironment || !*fromEnvironment) return true;
    std::optional<RendererChoice> env = ParseRendererChoice(fromEnvironment);
    return !env || *env == RendererChoice::Auto;
}

RendererDecision DecideRenderer(std::optional<RendererChoice> asked, const char* fromEnvironment,
                                const std::function<std::string()>& probe, std::string& warning) {
    warning.clear();
    if (asked && *asked != RendererChoice::Auto)
        return {*asked == RendererChoice::Software, "asked by --renderer"};
    if (!asked && fromEnvironment && *fromEnvironment) {
        std::optional<RendererChoice> env = ParseRendererChoice(fromEnvironment);
        if (!env)
            warning = std::string("FARM_RENDERER=") + fromEnvironment +
                      " is not auto, software or gpu; choosing by the GL driver";
        else if (*env != RendererChoice::Auto)
            return {*env == RendererChoice::Software, "asked by FARM_RENDERER"};
    }
    const std::string gl = probe ? probe() : std::string();
    if (gl.empty()) return {false, "no OpenGL driver answered; trying SDL's accelerated renderer"};
    if (IsSoftwareRasteriser(gl)) return {true, "OpenGL is " + gl + ", a software rasteriser"};
    return {false, "OpenGL is " + gl};
}

}  // namespace farm
