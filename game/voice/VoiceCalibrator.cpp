// The voice calibration screen.
#include "game/voice/VoiceCalibrator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Dropdown.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/CalibrationEntry.h"
#include "game/voice/CalibrationOffer.h"
#include "game/voice/HandControl.h"
#include "game/voice/LevelMath.h"
#include "game/voice/PlayerPrefsManager.h"

namespace game {

namespace {

using Step = CalibrationSession::Step;

// The first five colour the marks built by marksOf, the last three the card backs in showCards.
constexpr vox::Color kNoise{0.69f, 0.75f, 0.8f, 1};
constexpr vox::Color kHum{0.4f, 0.85f, 0.45f, 1};
constexpr vox::Color kShout{1, 0.42f, 0.38f, 1};
constexpr vox::Color kWalk{1, 1, 1, 1};
constexpr vox::Color kJump{1, 0.8f, 0.2f, 1};
constexpr vox::Color kCardIdle{1, 1, 1, 0.1f};
constexpr vox::Color kCardNow{0.33f, 0.6f, 0.95f, 0.55f};
constexpr vox::Color kCardDone{0.3f, 0.7f, 0.35f, 0.45f};
// How long the hum and shout steps wait before they say they hear nothing yet.
constexpr double kHintAfter = 3.0;

// The texts are refreshed every frame, so the label is written only when its string differs. An
// unbound label is skipped.
void setText(const vox::Ref<vox::Text>& t, const std::string& s) {
    if (vox::Text* text = t.get(); text && text->text() != s) text->setText(s);
}

}  // namespace

void VoiceCalibrator::visitFields(vox::FieldVisitor& v) {
    v.field("instruction", instruction);
    v.field("detail", detail);
    v.field("startLabel", startLabel);
    v.field("acceptButton", acceptButton);
    v.field("handsButton", handsButton);
    v.field("progress", progress);
    v.field("noiseCard", noiseCard);
    v.field("humCard", humCard);
    v.field("shoutCard", shoutCard);
    v.field("noiseValue", noiseValue);
    v.field("humValue", humValue);
    v.field("shoutValue", shoutValue);
    v.field("meter", meter);
    v.field("graph", graph);
    v.field("mic", mic);
}

// Rounds first and takes the sign from the rounded value: −34.6 gives "−35 дБ", while −0.4 becomes
// "0 дБ" with no minus. A level not measured yet is a dash.
std::string VoiceCalibrator::formatLevel(std::optional<float> db) {
    if (!db) return "\u2014";
    const float whole = std::round(*db);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f дБ", std::fabs(whole));
    return (whole < 0 ? "\u2212" : "") + std::string(buf);
}

// A complete calibration gives its three levels plus the two thresholds derived from them: with
// room −60, hum −40, shout −20 and no tone scores, walking is marked at −50 and jumping at −30.
// Without one, only the levels the session has so far are marked, since the thresholds need them
// in pairs. The last member is true for thresholds and false for measured levels.
std::vector<LevelMark> VoiceCalibrator::marksOf(const CalibrationSession& s,
                                                const std::optional<VoiceCalibration>& shown) {
    std::vector<LevelMark> marks;
    if (shown) {
        marks.push_back({shown->noiseDb, kNoise, "тишина", false});
        marks.push_back({shown->humDb, kHum, "напев", false});
        marks.push_back({shown->shoutDb, kShout, "крик", false});
        marks.push_back({shown->walkFloorDb(), kWalk, "идти", true});
        marks.push_back({shown->jumpDb(), kJump, "прыжок", true});
        return marks;
    }
    if (s.noiseDb()) marks.push_back({*s.noiseDb(), kNoise, "тишина", false});
    if (s.humDb()) marks.push_back({*s.humDb(), kHum, "напев", false});
    if (s.shoutDb()) marks.push_back({*s.shoutDb(), kShout, "крик", false});
    return marks;
}

// Searches the scene only while `mic` is unbound and keeps what it finds there. The result may be
// null, so callers check it.
MicInput* VoiceCalibrator::findMic() {
    if (!mic) mic = object().world().findComponent<MicInput>();
    return mic.get();
}

void VoiceCalibrator::onStart() {
    // Whatever paused the scene we came from, this screen runs.
    object().world().time().timeScale = 1;
    // Read once for the idle screen. An unusable stored calibration comes back as nothing, so the
    // screen then reads as if the player had never calibrated.
    stored_ = VoiceCalibration::load(engine());
    // onFrame uses voice_ without a null check, so it has to be made here, before the first frame.
    voice_ = std::make_unique<VoiceProcessing>(vox::AudioModule::outputRate(engine()));
    // Both buttons start hidden; onFrame shows each one when the session gives it a reason.
    if (vox::Object* o = acceptButton.get()) o->setActive(false);
    if (vox::Object* o = handsButton.get()) o->setActive(false);
    showTexts();
    showCards();
}

void VoiceCalibrator::showMicInUse() {
    // The chooser lists the microphones but, left alone, shows the first; here it shows the one
    // being measured, which is the one a result is kept for.
    MicInput* m = findMic();
    // The flag is set only once the chooser has filled its list, so this retries each frame until
    // then. After that it never runs again, which keeps it from overriding a pick the player makes
    // later.
    if (micShown_ || !m || m->options.empty()) return;
    micShown_ = true;
    if (vox::Dropdown* d = m->micDropdown.get()) {
        auto it = std::find(m->options.begin(), m->options.end(), m->microphone);
        // Set without notifying, because this only corrects the display and is not a new pick. A
        // microphone missing from the list leaves the dropdown alone.
        if (it != m->options.end()) d->setValueWithoutNotify(int(it - m->options.begin()));
    }
}

void VoiceCalibrator::onFrame() {
    // Once a scene change is asked for, later frames neither measure nor ask for another.
    if (leaving_) return;
    if (vox::Input::backDown(engine())) {
        LeaveCalibration();
        return;
    }
    showMicInUse();
    // A microphone picked in mid-measurement makes the levels so far another microphone's.
    if (MicInput* m = findMic(); m && m->microphone != micAtStart_) {
        // Done and Failed are dropped too, not just a running step: a finished result must not be
        // accepted under another microphone. The fresh session is idle, so the player has to press
        // start again.
        if (session_.step() != Step::Idle) {
            vox::log::info("calibration: the microphone changed; starting over");
            session_ = CalibrationSession{};
        }
        // What the suppressor learnt of the room was another microphone's.
        voice_->reset();
        // Remembered so that one change causes one reset, not a reset every frame.
        micAtStart_ = m->microphone;
    }

    // Without an analyser the level counts as silence and the voice processor gets no source, so
    // the session still runs on.
    AudioVisualizer* a = AudioVisualizer::_instance.get();
    const float db = a ? a->dbValue : levelmath::kSilenceDb;
    const double dt = object().world().time().unscaledDelta;
    // Must come before feed(), which takes the hum score of this same frame.
    voice_->listen(a ? a->object().get<vox::SoundSource>() : nullptr, dt);
    // The step before feeding is compared with the one after, so the measured levels are logged on
    // the frame that reaches Done and not on each frame after it.
    const Step before = session_.step();
    session_.feed(db, voice_->humScore(), dt);
    if (session_.step() != before && session_.step() == Step::Done)
        if (auto r = session_.result())
            vox::log::info("calibration measured: room " + formatLevel(r->noiseDb) + ", hum " +
                           formatLevel(r->humDb) + ", shout " + formatLevel(r->shoutDb));

    // A fresh result comes first; the stored calibration is shown only while idle. During a
    // measurement or after a failure neither is shown, so old thresholds do not mix with the
    // levels being taken.
    const std::optional<VoiceCalibration> result = session_.result();
    const std::optional<VoiceCalibration> shown = result                          ? result
                                                  : session_.step() == Step::Idle ? stored_
                                                                                  : std::nullopt;
    std::vector<LevelMark> marks = marksOf(session_, shown);
    // Added after marksOf so that both the graph and the meter get it: the faint line the voice
    // must pass for the current step to count.
    if (auto from = session_.countsFromDb())
        marks.push_back({*from, vox::Color{1, 1, 1, 0.45f},
                         session_.step() == Step::Hum ? "напев от" : "крик от", true});
    // The graph is given a copy of the marks and the meter then moves them away, so the graph has
    // to come first.
    if (LevelGraph* g = graph.get()) {
        g->push(db);
        g->setMarks(marks);
    }
    if (CalibrationMeter* m = meter.get()) {
        m->setLevel(db);
        m->setMarks(std::move(marks));
        if (shown)
            m->setZones(shown->walkFloorDb(), shown->jumpDb());
        else
            m->setZones(std::nullopt, std::nullopt);
    }
    // The accept button is visible exactly while there is a result to save. Comparing with
    // activeSelf() limits setActive to real changes.
    if (vox::Object* o = acceptButton.get(); o && o->activeSelf() != result.has_value())
        o->setActive(result.has_value());
    // Only a room that is too loud offers play by hand; after the other failures the texts just
    // ask for another try.
    const bool tooLoud = session_.step() == Step::Failed &&
                         session_.problem() == CalibrationSession::Problem::RoomTooLoud;
    if (vox::Object* o = handsButton.get(); o && o->activeSelf() != tooLoud) o->setActive(tooLoud);
    if (vox::Image* p = progress.get()) p->setFillAmount(session_.progress());
    showTexts();
    showCards();
}

// Derives every text from the session's step and stored_, keeping no state of its own, so it can
// be called at any time. onFrame calls it after feeding, so the words match the step just reached.
void VoiceCalibrator::showTexts() {
    const Step step = session_.step();
    setText(startLabel, step == Step::Idle ? "Начать" : "Заново");
    std::string head, body;
    switch (step) {
        case Step::Idle:
            if (stored_) {
                head = "Голос уже настроен";
                body = "Идти — от " + formatLevel(stored_->walkFloorDb()) + ", прыжок — от " +
                       formatLevel(stored_->jumpDb()) +
                       ". Сменили комнату или микрофон? Настройте заново.";
            } else {
                head = "Настроим игру под ваш голос";
                body = "Три коротких шага: тишина, напев и крик. Нажмите «Начать».";
            }
            break;
        case Step::Noise:
            head = "Шаг 1 из 3: тишина";
            body = "Помолчите пару секунд — послушаем, как шумит комната.";
            break;
        case Step::Hum:
            head = "Шаг 2 из 3: напев";
            // The hint needs both conditions: at 2.9 s, or as soon as any progress is made, the
            // ordinary instruction stands. The shout step works the same way.
            body = session_.progress() == 0 && session_.elapsed() >= kHintAfter
                       ? "Пока не слышно — напевайте чуть громче или ближе к микрофону."
                       : "Напевайте «ммм» спокойно и ровно, как будто ведёте героя.";
            break;
        case Step::Shout:
            head = "Шаг 3 из 3: крик";
            body = session_.progress() == 0 && session_.elapsed() >= kHintAfter
                       ? "Громче! Крик должен быть заметно громче напева."
                       : "А теперь громко крикните «Хоп!» — так, чтобы герой прыгнул.";
            break;
        case Step::Done: {
            const auto r = session_.result();
            head = "Готово!";
            body = r ? "Напев от " + formatLevel(r->walkFloorDb()) + " ведёт героя, крик от " +
                           formatLevel(r->jumpDb()) + " — прыжок. Сохраним?"
                     : "";
            break;
        }
        case Step::Failed:
            if (session_.problem() == CalibrationSession::Problem::RoomTooLoud) {
                head = "Слишком шумно";
                body =
                    "Напев не отличить от шума комнаты. Отойдите от телевизора, разговоров "
                    "или вентилятора и попробуйте ещё раз — или играйте без голоса.";
            } else if (session_.problem() == CalibrationSession::Problem::NoSignal) {
                head = "Микрофон молчит";
                body = "От него не пришло ни звука. Выберите другой микрофон вверху — и ещё раз.";
            } else if (session_.problem() == CalibrationSession::Problem::NoHum) {
                head = "Напева не слышно";
                body = "Напевайте громче или ближе к микрофону — и ещё раз.";
            } else {
                head = "Крика не слышно";
                body = "Крикните заметно громче, чем напеваете, — и ещё раз.";
            }
            break;
    }
    setText(instruction, head);
    setText(detail, body);
}

void VoiceCalibrator::showCards() {
    const Step step = session_.step();
    // The cards hold references to this component's fields and live only for the call; the
    // measured level is a copy.
    struct Card {
        const vox::Ref<vox::Image>& back;
        const vox::Ref<vox::Text>& value;
        Step during;
        std::optional<float> measured;
    };
    // The values come from the session alone, so a stored calibration shows in the marks and texts
    // but not on the cards.
    const Card cards[] = {{noiseCard, noiseValue, Step::Noise, session_.noiseDb()},
                          {humCard, humValue, Step::Hum, session_.humDb()},
                          {shoutCard, shoutValue, Step::Shout, session_.shoutDb()}};
    for (const Card& c : cards) {
        // The running step wins over a measured level, both for the colour here and for the text
        // below.
        const bool now = step == c.during;
        if (vox::Image* i = c.back.get())
            i->setColor(now ? kCardNow : c.measured ? kCardDone : kCardIdle);
        // Only the hum card answers while listening, telling the player that the hum is recognised
        // before its level is settled.
        const bool humHeard = now && step == Step::Hum && hearsHum();
        setText(c.value, humHeard ? "слышу напев" : now ? "слушаю…" : formatLevel(c.measured));
    }
}

// Starts over from any step. The microphone's name is taken now because AcceptCalibration ties the
// result to it. The graph is cleared so that the trace shows this attempt only; voice_ is not
// reset, as that happens only on a microphone change.
void VoiceCalibrator::BeginCalibration() {
    session_.begin();
    if (MicInput* m = findMic()) micAtStart_ = m->microphone;
    if (LevelGraph* g = graph.get()) g->clear();
}

void VoiceCalibrator::AcceptCalibration() {
    const std::optional<VoiceCalibration> r = session_.result();
    // Nothing is saved without a result, and a second press while the scene is already being left
    // does nothing.
    if (!r || leaving_) return;
    r->save(engine());
    // The result belongs to the microphone it was measured with: the modes start with that one.
    if (MicInput* m = findMic()) {
        // The name is turned into its position in the list, so with options "A", "B" and a
        // measurement on "B" the stored number is 1. If the microphone has gone from the list, the
        // earlier choice stays stored.
        auto it = std::find(m->options.begin(), m->options.end(), micAtStart_);
        if (it != m->options.end()) PlayerPrefsManager::SetMicrophone(engine(), int(it - m->options.begin()));
    }
    vox::progressStore(engine()).writeInt(CalibrationOffer::kOfferedKey, 1);
    // A player who has just set the game to their voice means to play with it.
    HandControl::setEnabled(engine(), false);
    vox::log::info("voice calibration kept: walking from " + formatLevel(r->walkFloorDb()) +
                   ", jumping from " + formatLevel(r->jumpDb()));
    LeaveCalibration();
}

// The flag goes up before the load is requested, since onFrame and AcceptCalibration rely on it to
// stand still from then on. Leaving saves nothing, so a result that was not accepted is lost.
void VoiceCalibrator::LeaveCalibration() {
    leaving_ = true;
    engine().scenes().load(CalibrationEntry::returnScene(engine()));
}

}  // namespace game
