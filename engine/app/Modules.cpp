// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include <filesystem>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/app/CommandLine.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/OutputFile.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/InstallId.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServerLink.h"
#include "engine/services/ServerRealtimeService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace vox {

// The names given here are the ones the aliases below refer to, so renaming a type means changing
// its alias too. The operation names are strings as well, and bindings that use them depend on
// their exact spelling.
void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Camera>("Camera");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<WorldText>("WorldText");
    // A few operations designers bind straight from widgets' events: a button that opens or
    // closes a screen, a name field's end-edit into a label, a slider into a meter.
    r.add<UiRect>("UiRect").op("SetActive", &UiRect::setObjectActive);
    r.add<Text>("Text").op("SetText", &Text::setText);
    r.add<Image>("Image")
        .op("SetFillAmount", &Image::setFillAmount)
        .op("SetSprite", &Image::setSprite);
    r.add<Panel>("Panel");
    r.add<Button>("Button").op("Click", &Button::click);
    r.add<Slider>("Slider").op("SetValue", &Slider::setValue);
    r.add<Dropdown>("Dropdown").op("SetValue", &Dropdown::setValue);
    r.add<TextField>("TextField")
        .op("SetText", &TextField::setText)
        .op("EndEdit", &TextField::endEdit);
    // Short object keys for the common cases: "sprite": "coin", "rect": {"size": [400, 120]},
    // "image": "button", "text": "Играть", "camera": {"size": 5}.
    SceneLoader::addAlias({"sprite", "SpriteRenderer", "sprite", false});
    // An empty third entry goes with keys whose value is an object of fields, like the camera and
    // rect examples above; "image" and "text" instead name the one field that a bare value fills.
    SceneLoader::addAlias({"camera", "Camera", "", false});
    SceneLoader::addAlias({"rect", "UiRect", "", false});
    SceneLoader::addAlias({"image", "Image", "sprite", false});
    SceneLoader::addAlias({"text", "Text", "text", false});
    registerAudioTypes();
    registerPhysicsTypes();
    registerAnimTypes();
}

// Has to run before parseCommandLine, which refuses a flag it does not find in the option table.
// None of the options listed here has a branch of its own there, so their values go into
// Options::extra by flag.
void registerEngineOptions() {
    registerOption(
        {"--dump-store", "",
         "print every key of the progress store (type and value, one JSON object a line) "
         "and exit"});
    registerOption({"--screenshot", "FILE.png",
                    "at the end of the run, save the last frame as a PNG (window or headless)"});
    registerOption({"--render-sprite", "NAME:SIZE:FILE.png",
                    "draw a sprite of content/sprites.json fitted into a SIZE x SIZE PNG "
                    "(transparent around it) and exit",
                    true});
    registerOption({"--plain-drawing", "",
                    "draw every frame in full, draw for draw, without the renderer's shortcuts "
                    "(the same pixels, slower: for comparing screenshots)"});
    registerOption({"--frame-report", "FILE.json",
                    "at the end, write each scene's frame count and its median, 99th-percentile "
                    "and worst frame time, and its frames over 20 ms, as JSON"});
    registerOption({"--input-script", "FILE.json",
                    "replay timed input: presses by name, clicks, drags, keys, text, touches"});
    registerAudioOptions();
    PlatformServices::registerOptions();
    ServerLink::registerOptions();
}

// The link to the game's server, when the settings or --server name one; without one nothing
// here touches the network.
static ServerLink* installServerLink(Engine& engine, const Options& options) {
    std::vector<std::string> problems;
    // Problems found while working out the address are passed on to the content as settings
    // problems; they do not make the installation fail by themselves.
    std::string url = ServerLink::urlFrom(engine.content().settings(), options, problems);
    for (auto& p : problems) engine.content().settingsProblem(p);
    // Null tells installEngineModules to use the local realtime service instead.
    if (url.empty()) return nullptr;
    ProgressStore* store = engine.module<ProgressStore>();
    // Both callbacks go to the store when they are called, not now, so a player name saved later
    // is the one read. They hold the engine by reference, which works because the engine owns the
    // link and outlives it.
    return engine.addModule(std::make_unique<ServerLink>(
        url, store ? store->path() : std::string(), [&engine] { return installId(progressStore(engine)); },
        [&engine] { return progressStore(engine).readString(PlatformServices::kPlayerNameKey); }));
}

// Stops at the first thing lacking, so the text names one item even if several are absent. The
// realtime service is looked up by its base type, so either the server or the local one will do.
std::string missingEssentials(const Engine& engine) {
    if (!engine.module<ProgressStore>()) return "no progress store";
    if (!engine.module<RealtimeService>()) return "no realtime service";
    if (!engine.module<PlatformServices>()) return "no platform services";
    return {};
}

// The order of the addModule calls matters twice: Engine::frame calls the modules in the order
// they are held, and ~Engine destroys them newest first, so a module may rely on those added
// before it. A problem sets `ok` to false without returning, so the remaining modules are still
// installed and one run can log several problems.
bool installEngineModules(Engine& engine, const Options& options) {
    bool ok = true;
    // The store comes first: every other module and behaviour may read it from the start.
    // --dump-store and --list-mics only look: they may run beside the game that holds the folder.
    ProgressStoreOptions store{engine.dataDir() + "/" + ProgressStore::kFileName};
    store.readOnly = options.has("--dump-store") || options.has("--list-mics");
    engine.addModule(std::make_unique<ProgressStore>(std::move(store)));
    // Ahead of physics, animation and the widgets, so its frameBegin has run before theirs in each
    // frame.
    auto* input = engine.addModule(std::make_unique<InputModule>(engine));
    if (options.has("--input-script")) {
        InputScript script;
        // The script is handed over only if it loaded whole; after a failure the input module goes
        // on without one and the function returns false.
        if (Status loaded = InputScript::load(options.value("--input-script"), script); !loaded) {
            log::error(loaded.error().text());
            ok = false;
        } else {
            input->setScript(std::move(script));
        }
    }
    if (!installAudio(engine, options)) ok = false;
    engine.addModule(std::make_unique<PhysicsModule>(engine));
    // Before the renderer: it poses the transforms in frameEnd that the renderer then draws.
    engine.addModule(std::make_unique<AnimationModule>(engine));
    // Exactly one of the two branches runs, chosen by whether an address for the server was found.
    if (ServerLink* link = installServerLink(engine, options)) {
        // The service keeps working through `*link`, a module added just before it, so it is
        // destroyed before the link is.
        auto realtime = std::make_unique<ServerRealtimeService>(*link);
        realtime->setSettings(readRealtimeSettings(engine.content().settings()));
        // Added under the base type, so that module<RealtimeService>(), as in missingEssentials,
        // finds it without knowing which kind was installed.
        engine.addModule<RealtimeService>(std::move(realtime));
    } else {
        LocalRealtimeService::install(engine);
    }
    std::string shot = options.value("--screenshot");
    if (options.has("--screenshot")) {
        // The picture is only saved at the end of the run, so an unusable path is reported now and
        // not after everything has been played through. Clearing `shot` leaves the renderer with
        // an empty path, the same as when the option was not given.
        if (std::string why = outputFileProblem(shot); !why.empty()) {
            log::error("--screenshot " + shot + ": " + why);
            ok = false;
            shot.clear();
        }
    }
    auto* render = engine.addModule(std::make_unique<RenderModule>(engine, shot));
    // The renderer stays installed even when its content failed to load; the error makes the
    // result false and also skips preparing the sprites below.
    if (render->loadError()) ok = false;
    if (options.has("--plain-drawing")) render->setDrawShortcuts(false);
    // Sprite pictures take a while to rasterise: they are made from the start on another thread.
    if (engine.config().prepareAhead && !render->loadError()) render->sprites().prepareAll();
    engine.addModule(std::make_unique<Display>(engine.config().headless));
    // Has to come after the renderer: the widgets take their pass back from it as they are
    // destroyed, so they must go first.
    engine.addModule(std::make_unique<UiModule>(engine));
    // Comes last, so the store, the realtime service and the server link, if there is one, are
    // already in place when it is built and are still there when it is destroyed.
    engine.addModule(std::make_unique<PlatformServices>(engine, options));
    return ok;
}

}  // namespace vox
