// The client's entry point: options, the engine, the scenes, the loop.
#include <filesystem>

#include "app/AccountScenes.h"
#include "app/AppOptions.h"
#include "app/Presentation.h"
#include "app/RunEnd.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/NetSystem.h"
#include "engine/resources/AssetsRoot.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"

using namespace kyx;

int main(int argc, char** argv) {
    AppOptions options;
    int exitCode = 0;
    if (!ParseAppOptions(argc, argv, options, exitCode)) return exitCode;
    if (!options.logFile.empty() && !Debug::SetLogFile(options.logFile))
        Debug::LogError("Cannot open the log file " + options.logFile);
    // Counted from here on, so that lines of the start-up count too.
    auto runUntil = options.runUntil.empty() ? nullptr : std::make_shared<LoggedTexts>(options.runUntil);

    EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.persistentDataPath =
        options.dataDir.empty() ? DefaultPersistentDataPath() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(engineOptions.persistentDataPath, ec);
    // The game data lies with the other assets, wherever the program is started from.
    PlayerData::dataFolder = AssetsRoot() + "/data";
    NetSystem net;  // outlives the engine, whose objects close their sockets when destroyed
    Engine engine(engineOptions);
    PresentationSystems presentation(engine, options);
    engine.AddSystem(&net);
    RegisterAccountScenes(engine);
    CreateAppWideObjects(options);
    // A disk that refuses the settings file is told once; the loop keeps trying less often.
    engine.store().onFirstFailure = [] {
        KyxAlertManager::CreateErrorAlert(
            "Your settings could not be saved: the disk may be full. The game keeps trying.");
    };

    if (options.runFor >= 0) {
        GameObject* timer = GameObject::Create("RunTimer");
        timer->AddComponent<RunTimer>(options.runFor);
        GameObject::DontDestroyOnLoad(timer);
    }
    if (runUntil) {
        GameObject* watch = GameObject::Create("RunUntilLogged");
        watch->AddComponent<RunUntilLogged>(runUntil);
        GameObject::DontDestroyOnLoad(watch);
    }
    // The server link opened the start-up scene (content bundles, intro), which goes on to "Login".
    if (engine.activeSceneName() != "AssetBundlesLoadScene") engine.LoadScene("Login");

    if (options.headless) {
        // Virtual clock: frames follow one another, waiting only briefly for network arrivals so
        // that answers land within a scripted run.
        while (!engine.quitRequested()) {
            net.WaitForActivity(0.005);
            engine.Frame(engine.FrameSeconds());
        }
        bool written = presentation.WriteScreenshotIfAsked();
        engine.RemoveSystem(&net);
        return written ? 0 : 1;
    }
    int code = engine.RunRealtime();
    bool written = presentation.WriteScreenshotIfAsked();
    engine.RemoveSystem(&net);
    return written ? code : 1;
}
