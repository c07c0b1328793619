/*
 * Starts a headless session, lists the objects of the scene it reaches and writes them as text or
 * JSON. Both formats use the same depth-first walk, so they show the same objects in the same
 * order and skip destroyed ones. The command owns the session and, when no data folder is given, a
 * temporary folder that has to outlive it.
 */
#include "app/scene_tree.h"

#include <functional>
#include <optional>
#include <ostream>

#include "app/scenario_session.h"
#include "app/temp_folder.h"
#include "platform/engine.h"

namespace farm {

namespace {

// Visits a parent before its children. A destroyed object hides its whole subtree, even children
// that are not marked destroyed themselves.
void Walk(Engine& engine, const std::function<void(const GameObject&)>& visit) {
    std::function<void(const GameObject&)> down = [&](const GameObject& o) {
        visit(o);
        for (const auto& child : o.children())
            if (!child->IsDestroyed()) down(*child);
    };
    for (const auto& root : engine.roots())
        if (!root->IsDestroyed()) down(*root);
}

template <class F>
void ForEachComponent(const GameObject& o, F&& f) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed()) f(*c);
}

}  // namespace

void PrintSceneTree(Engine& engine, std::ostream& out) {
    Walk(engine, [&](const GameObject& o) {
        out << o.Path() << "  active=" << (o.activeSelf() ? 1 : 0) << '/'
            << (o.activeInHierarchy() ? 1 : 0) << ' ';
        // Together with the space written after the flags this gives the two spaces before the
        // first type; later types get a comma, as in "A/B  active=1/0  Image, Button (off)".
        const char* sep = " ";
        ForEachComponent(o, [&](const Component& c) {
            out << sep << c.typeName() << (c.enabled() ? "" : " (off)");
            sep = ", ";
        });
        out << '\n';
    });
}

Json SceneTreeJson(Engine& engine) {
    Json objects = Json::array();
    Walk(engine, [&](const GameObject& o) {
        Json entry = Json::object();
        entry["path"] = o.Path();
        entry["activeSelf"] = o.activeSelf();
        entry["activeInHierarchy"] = o.activeInHierarchy();
        Json types = Json::array(), off = Json::array();
        ForEachComponent(o, [&](const Component& c) {
            types.push_back(std::string(c.typeName()));
            if (!c.enabled()) off.push_back(std::string(c.typeName()));
        });
        entry["components"] = std::move(types);
        // Present only when at least one component is off, so readers have to treat a missing
        // "disabled" as an empty list. An object with two components of one type repeats the name
        // without telling which of them is off.
        if (!off.empty()) entry["disabled"] = std::move(off);
        objects.push_back(std::move(entry));
    });
    Json tree = Json::object();
    tree["scene"] = engine.activeScene();
    tree["objects"] = std::move(objects);
    return tree;
}

// Returns 0 on success, 1 when the temporary folder or the start fails, and 2 for bad arguments.
// Errors go to err, so out carries nothing but the tree.
int RunSceneTreeCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    bool json = false;
    std::filesystem::path dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            // A "--data-dir" without a value after it fails the bounds test and ends in the usage
            // message.
            json = true;
        } else if (args[i] == "--data-dir" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else {
            err << "usage: farmgame scene tree [--json] [--data-dir DIR]\n";
            return 2;
        }
    }
    // Declared outside the session's block so that the folder still exists while the session shuts
    // down. It stays empty when the caller named a folder, which is then used directly.
    std::optional<TempFolder> temp;
    if (dataDir.empty()) {
        temp.emplace("farmgame-scene-");
        if (temp->path().empty()) {
            err << "scene tree: " << temp->error() << '\n';
            return 1;
        }
        dataDir = temp->path();
    }
    ScenarioOptions options;
    options.dataDir = dataDir;
    options.echoLog = false;
    int code = 0;
    {
        ScenarioSession session(std::move(options));
        std::string error;
        if (!session.Start(error)) {
            err << "scene tree: " << error << '\n';
            code = 1;
        } else if (json) {
            // Names with invalid UTF-8 are printed with replacement characters instead of making
            // dump throw.
            out << SceneTreeJson(*session.engine())
                       .dump(2, ' ', false, Json::error_handler_t::replace)
                << '\n';
        } else {
            PrintSceneTree(*session.engine(), out);
        }
    }  // the game quits before its folder goes
    return code;
}

}  // namespace farm
