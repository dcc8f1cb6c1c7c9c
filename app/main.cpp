// The client's entry point: options, the engine, the scenes, the loop.
#include <filesystem>

#include "app/AppOptions.h"
#include "app/DemoScreen.h"
#include "app/Presentation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using namespace kyx;

namespace {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene("EmptyScene", [](Scene&) {});
    engine.RegisterScene("Login", [](Scene& scene) {
        GameObject::Create("LoginScreen");
        BuildDemoScreen(scene);
    });
}

// Ends a run after the asked game time, for scripted and headless runs.
class RunTimer : public Component {
public:
    explicit RunTimer(double seconds) : seconds_(seconds) {}
    void Update() override {
        if (Time::unscaledTime() >= seconds_) Engine::Current()->Quit(0);
    }

private:
    double seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    int exitCode = 0;
    if (!ParseAppOptions(argc, argv, options, exitCode)) return exitCode;
    if (!options.logFile.empty() && !Debug::SetLogFile(options.logFile))
        Debug::LogError("Cannot open the log file " + options.logFile);

    EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.persistentDataPath = options.dataDir.empty() ? DefaultPersistentDataPath() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(engineOptions.persistentDataPath, ec);
    Engine engine(engineOptions);
    PresentationSystems presentation(engine, options);
    RegisterScenes(engine);

    if (options.runFor >= 0) {
        GameObject* timer = GameObject::Create("RunTimer");
        timer->AddComponent<RunTimer>(options.runFor);
        GameObject::DontDestroyOnLoad(timer);
    }
    engine.LoadScene("Login");

    if (options.headless) {
        // Virtual clock: frames follow one another without waiting.
        while (!engine.quitRequested()) engine.Frame(engine.FrameSeconds());
        return presentation.WriteScreenshotIfAsked() ? 0 : 1;
    }
    int code = engine.RunRealtime();
    return presentation.WriteScreenshotIfAsked() ? code : 1;
}
