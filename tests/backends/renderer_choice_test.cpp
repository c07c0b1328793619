/*
 * Checks how the SDL backend settles between software and accelerated drawing. The tests cover the
 * parser for the option's words, the classifier that reads a GL renderer string, and
 * DecideRenderer, which weighs an explicit request, an environment value and the driver's string.
 * That string comes through a callback, here a lambda returning the row's text, so no window or GL
 * context is needed.
 */
#include "backends/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace farm {
namespace {

TEST(RendererChoiceTest, ParsesTheThreeWordsInAnyCase) {
    EXPECT_EQ(ParseRendererChoice("software"), RendererChoice::Software);
    EXPECT_EQ(ParseRendererChoice("GPU"), RendererChoice::Gpu);
    EXPECT_EQ(ParseRendererChoice("Auto"), RendererChoice::Auto);
    // The whole word has to match: a prefix such as "soft" is refused, and so are a trailing space
    // and the empty string.
    for (const char* bad : {"", "soft", "opengl", "software "})
        EXPECT_FALSE(ParseRendererChoice(bad)) << bad;
}

TEST(RendererChoiceTest, TellsSoftwareRasterisersFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The AMD row mentions LLVM and still counts as a GPU, so that word alone cannot mark a
    // software rasteriser. "Mesa" likewise occurs in rows of both kinds.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"virgl (Mesa)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoiceTest, CommandLineThenEnvironmentThenTheDriver) {
    struct Case {
        std::optional<RendererChoice> asked;
        const char* environment;
        const char* gl;
        bool software;
        // Whether the callback must have run. An explicit software or gpu choice has to settle the
        // matter without it.
        bool probed;
        bool warns;
    };
    const Case cases[] = {
        {RendererChoice::Software, "gpu", "NVIDIA GeForce", true, false, false},
        {RendererChoice::Gpu, "software", "llvmpipe", false, false, false},
        {std::nullopt, "software", "NVIDIA GeForce", true, false, false},
        {std::nullopt, "gpu", "llvmpipe", false, false, false},
        {std::nullopt, nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", true, true, false},
        {std::nullopt, "", "Mesa Intel(R) UHD Graphics", false, true, false},
        {std::nullopt, "auto", "llvmpipe", true, true, false},
        // --renderer auto overrides the environment's choice.
        {RendererChoice::Auto, "gpu", "llvmpipe", true, true, false},
        // A value that means nothing is reported, then the driver decides.
        {std::nullopt, "fast", "llvmpipe", true, true, true},
        // No GL at all: SDL's accelerated renderer is tried (it falls back to software).
        {std::nullopt, nullptr, "", false, true, false},
    };
    for (const Case& c : cases) {
        bool probed = false;
        std::string warning;
        RendererDecision d = DecideRenderer(
            c.asked, c.environment,
            [&] {
                probed = true;
                return std::string(c.gl);
            },
            warning);
        SCOPED_TRACE(std::string(c.environment ? c.environment : "(unset)") + " / " + c.gl);
        EXPECT_EQ(d.software, c.software);
        EXPECT_EQ(probed, c.probed);
        // ChoosesByDriver has to predict, from the same two inputs, exactly when DecideRenderer
        // runs the callback.
        EXPECT_EQ(ChoosesByDriver(c.asked, c.environment), c.probed);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
        EXPECT_FALSE(d.why.empty());
        // A probed decision must quote the driver's string in its reason. The empty string is left
        // out because find would match it at position 0 in any text.
        if (c.probed && *c.gl) {
            EXPECT_NE(d.why.find(c.gl), std::string::npos) << d.why;
        }
    }
}

}  // namespace
}  // namespace farm
