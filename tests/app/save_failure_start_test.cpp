// A player whose data folder takes no save from the very start (full, read-only, or not a folder
// the game can write) is told so on the first frames of the main scene, and again after a restart.
#include <filesystem>

#include "app_fixture.h"

namespace farm::test {
namespace {

TEST_F(AppTest, AStartWhoseFirstSaveFailsShowsTheSaveFailureNotice) {
    // A non-empty folder in the temporary file's place refuses every save, for root too.
    std::filesystem::create_directories(dataDir() / "prefs.json.tmp" / "blocked");
    const Json shown = Json::array({
        Json{{"expect", {{"log", "flush of"}, {"level", "error"}, {"since", "start"}}}},
        Json{{"expect", {{"active", "Canvas/Status/Check/Error"}, {"equals", true}}}},
        Json{{"expect",
              {{"label", "Canvas/Status/Check/Error/Message"},
               {"text",
                "Your farm could not be saved: the device is full or read-only. Free some space; "
                "the game keeps your progress and tries again."}}}},
    });
    // A pause waits for the store's writer, so the failed write has come back when the
    // expectations look; a pause tells no failure the store has told already.
    Json steps = Json::array(
        {Json{{"frames", 3}}, Json{{"pause", true}}, Json{{"pause", false}}, Json{{"frames", 1}}});
    for (const Json& s : shown) steps.push_back(s);
    steps.push_back(Json{{"click", "Canvas/Status/Check/Error/OkButton"}});
    steps.push_back(Json{{"expect", {{"active", "Canvas/Status/Check"}, {"equals", false}}}});
    steps.push_back(Json{{"restart", true}});
    steps.push_back(Json{{"frames", 3}});
    steps.push_back(Json{{"pause", true}});
    steps.push_back(Json{{"pause", false}});
    steps.push_back(Json{{"frames", 1}});
    steps.push_back(shown[1]);
    EXPECT_EQ(Run(Steps(steps)), 0) << out() << err();
}

}  // namespace
}  // namespace farm::test
