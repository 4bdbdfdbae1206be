// The fifteen sounds, synthesised: board puts and flips, menu tick, fade, chime and the two tunes.
#include "tools/assetgen/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "tools/assetgen/Raster.h"

namespace olv::assetgen {
namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kTuneRate = 11025;

// A signal being built, in floating point at its sample rate.
struct Track {
    int32_t Rate;
    std::vector<double> S;
    Track(int32_t rate, double seconds)
        : Rate(rate), S(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}
    double Seconds() const { return static_cast<double>(S.size()) / Rate; }
};

// One damped sine from start: frequency glides exponentially from f0 to f1 with time constant glide;
// the amplitude rises over attack seconds and then decays with time constant decay.
struct Partial {
    double F0, F1, Amp, Decay, Glide = 0.01, Attack = 0.001;
};

void AddPartial(Track& t, double start, const Partial& p) {
    double phase = 0;
    for (size_t i = static_cast<size_t>(std::max(0.0, start * t.Rate)); i < t.S.size(); ++i) {
        const double time = static_cast<double>(i) / t.Rate - start;
        const double f = p.F1 + (p.F0 - p.F1) * std::exp(-time / p.Glide);
        if (f >= t.Rate / 2.0) return; // above the highest frequency the rate can carry
        phase += 2 * kPi * f / t.Rate;
        const double env = std::min(1.0, time / p.Attack) * std::exp(-time / p.Decay);
        if (time > p.Attack && env < 1e-5) return;
        t.S[i] += p.Amp * env * std::sin(phase);
    }
}

// A band-pass filter (the usual biquad with constant peak gain) whose centre may move.
class BandPass {
public:
    void Set(double rate, double centre, double q) {
        const double w = 2 * kPi * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        B0_ = alpha / a0;
        A1_ = -2 * std::cos(w) / a0;
        A2_ = (1 - alpha) / a0;
    }
    double Step(double x) {
        const double y = B0_ * x - B0_ * X2_ - A1_ * Y1_ - A2_ * Y2_;
        X2_ = X1_, X1_ = x, Y2_ = Y1_, Y1_ = y;
        return y;
    }

private:
    double B0_ = 0, A1_ = 0, A2_ = 0, X1_ = 0, X2_ = 0, Y1_ = 0, Y2_ = 0;
};

// Filtered noise from start to start + length: centre frequency and loudness follow the given
// functions of the time since start (0..length).
template <typename Centre, typename Envelope>
void AddNoise(Track& t, uint32_t seed, double start, double length, double q, Centre centre, Envelope env) {
    Random random(seed);
    BandPass filter;
    const auto first = static_cast<size_t>(std::max(0.0, start * t.Rate));
    const auto last = std::min(t.S.size(), static_cast<size_t>((start + length) * t.Rate));
    for (size_t i = first; i < last; ++i) {
        const double time = static_cast<double>(i) / t.Rate - start;
        filter.Set(t.Rate, centre(time), q);
        t.S[i] += env(time) * filter.Step(random.Signed());
    }
}

// Crackle: short filtered clicks scattered in time, denser where density(time) is high.
template <typename Density>
void AddCrackle(Track& t, uint32_t seed, double start, double length, double centre, double amp,
                Density density) {
    Random random(seed);
    for (double time = 0; time < length; time += 0.0005) {
        if (random.Uniform() > density(time) * 0.0005) continue;
        const double grainAmp = amp * (0.3 + 0.7 * random.Uniform());
        const double f = centre * (0.7 + 0.6 * random.Uniform());
        AddPartial(t, start + time, {f, f, grainAmp, 0.0012 + 0.0015 * random.Uniform(), 0.01, 0.0002});
    }
}

// A thump: a low sine that drops in pitch, with a puff of low noise.
void AddThump(Track& t, uint32_t seed, double start, double f0, double f1, double amp, double decay,
              double noiseCentre) {
    AddPartial(t, start, {f0, f1, amp, decay, 0.012, 0.0015});
    AddNoise(
        t, seed, start, 6 * decay, 0.9, [=](double) { return noiseCentre; },
        [=](double time) {
            return 0.9 * amp * std::min(1.0, time / 0.001) * std::exp(-time / (0.5 * decay));
        });
}

// Struck material: inharmonic modes (frequency, weight, decay) sharing one strike.
void AddStrike(Track& t, double start, double amp, std::initializer_list<std::array<double, 3>> modes) {
    for (const auto& m : modes) AddPartial(t, start, {m[0], m[0], amp * m[1], m[2], 0.01, 0.0008});
}

// The tick at the very start of a hard contact.
void AddClick(Track& t, uint32_t seed, double start, double centre, double amp) {
    AddNoise(
        t, seed, start, 0.006, 1.2, [=](double) { return centre; },
        [=](double time) { return amp * std::exp(-time / 0.0012); });
}

// Stores the track: raised-cosine fades at both ends so it starts and ends at silence, the loudest
// sample scaled to peak (a fraction of full scale, so nothing clips), rounded to 8 bits.
Sound Finish(const char* name, Track& t, double peak, double fadeIn, double fadeOut) {
    const size_t n = t.S.size();
    const auto in = static_cast<size_t>(fadeIn * t.Rate), out = static_cast<size_t>(fadeOut * t.Rate);
    for (size_t i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < in) g *= 0.5 - 0.5 * std::cos(kPi * i / in);
        if (n - 1 - i < out) g *= 0.5 - 0.5 * std::cos(kPi * (n - 1 - i) / out);
        t.S[i] *= g;
    }
    double loudest = 1e-9;
    for (double v : t.S) loudest = std::max(loudest, std::abs(v));
    Sound sound{name, t.Rate, std::vector<uint8_t>(n)};
    for (size_t i = 0; i < n; ++i)
        sound.Samples[i] = static_cast<uint8_t>(std::lround(128.0 + 127.0 * peak * t.S[i] / loudest));
    return sound;
}

// ---- Board sounds ----------------------------------------------------------------------------

Sound ClothPut() {
    Track t(kRate, 0.08);
    AddThump(t, 101, 0.0, 190, 95, 1.0, 0.016, 700);
    return Finish("NORMAL01", t, 0.72, 0.001, 0.02);
}

Sound ClothFlip() {
    Track t(kRate, 0.28);
    AddThump(t, 111, 0.0, 300, 220, 0.35, 0.008, 1400);
    AddNoise(
        t, 112, 0.015, 0.12, 1.0, [](double time) { return 900 + 5000 * time; },
        [](double time) { return 0.10 * std::sin(kPi * time / 0.12); });
    AddThump(t, 113, 0.125, 175, 105, 1.0, 0.022, 800);
    return Finish("NORMAL02", t, 0.6, 0.001, 0.04);
}

Sound WoodPut() {
    Track t(kRate, 0.20);
    AddClick(t, 121, 0.0, 3200, 0.5);
    AddStrike(t, 0.0, 1.0,
              {{{380, 1.0, 0.045}}, {{955, 0.55, 0.030}}, {{1730, 0.32, 0.018}}, {{2640, 0.16, 0.011}}});
    AddClick(t, 122, 0.072, 3000, 0.15);
    AddStrike(t, 0.072, 0.3, {{{392, 1.0, 0.03}}, {{968, 0.5, 0.02}}, {{1750, 0.3, 0.012}}});
    return Finish("WOODY01", t, 0.78, 0.001, 0.03);
}

Sound WoodFlip() {
    Track t(kRate, 0.08);
    AddClick(t, 131, 0.0, 4200, 0.45);
    AddStrike(t, 0.0, 1.0, {{{1150, 1.0, 0.016}}, {{2470, 0.55, 0.011}}, {{3880, 0.28, 0.007}}});
    return Finish("WOODY02", t, 0.6, 0.0008, 0.02);
}

Sound MetalPut() {
    Track t(kRate, 0.14);
    AddClick(t, 141, 0.0, 5000, 0.6);
    AddStrike(t, 0.0, 1.0,
              {{{520, 0.55, 0.060}},
               {{1387, 1.0, 0.050}},
               {{2214, 0.7, 0.045}},
               {{3418, 0.5, 0.035}},
               {{4977, 0.35, 0.028}},
               {{6311, 0.2, 0.02}}});
    return Finish("PLATE01", t, 0.75, 0.0008, 0.03);
}

Sound MetalFlip() {
    Track t(kRate, 0.08);
    AddClick(t, 151, 0.0, 6000, 0.4);
    AddStrike(t, 0.0, 1.0, {{{2093, 1.0, 0.026}}, {{3351, 0.6, 0.020}}, {{5227, 0.4, 0.014}}});
    return Finish("PLATE02", t, 0.55, 0.0008, 0.02);
}

Sound StrawPut() {
    Track t(kRate, 0.16);
    AddThump(t, 161, 0.0, 140, 85, 1.0, 0.028, 500);
    AddCrackle(t, 162, 0.002, 0.11, 2600, 0.35, [](double time) { return 1400.0 * std::exp(-time / 0.035); });
    return Finish("TATAMI01", t, 0.72, 0.001, 0.03);
}

Sound StrawFlip() {
    Track t(kRate, 0.19);
    AddCrackle(t, 171, 0.0, 0.15, 3000, 0.3, [](double time) { return 900.0 * std::sin(kPi * time / 0.15); });
    AddNoise(
        t, 172, 0.0, 0.15, 0.8, [](double) { return 3500.0; },
        [](double time) { return 0.06 * std::sin(kPi * time / 0.15); });
    AddThump(t, 173, 0.12, 160, 100, 0.6, 0.018, 700);
    return Finish("TATAMI02", t, 0.55, 0.002, 0.03);
}

// The portrait's sounds: soft, rounded electronic tones.
void AddSoftTone(Track& t, double start, double f0, double f1, double amp, double decay) {
    AddPartial(t, start, {f0, f1, amp, decay, 0.02, 0.004});
    AddPartial(t, start, {2 * f0, 2 * f1, 0.18 * amp, 0.6 * decay, 0.02, 0.004});
}

Sound PortraitPut() {
    Track t(kRate, 0.06);
    AddSoftTone(t, 0.0, 1320, 880, 1.0, 0.03);
    return Finish("MAVRIL01", t, 0.55, 0.003, 0.015);
}

Sound PortraitFlip() {
    Track t(kRate, 0.18);
    AddSoftTone(t, 0.0, 784, 784, 0.8, 0.05);
    AddSoftTone(t, 0.06, 1175, 1175, 1.0, 0.06);
    return Finish("MAVRIL02", t, 0.5, 0.004, 0.03);
}

// ---- Interface sounds ------------------------------------------------------------------------

Sound Select() {
    Track t(kRate, 0.02);
    AddPartial(t, 0.0, {2400, 2400, 1.0, 0.004, 0.01, 0.0005});
    AddClick(t, 181, 0.0, 5000, 0.3);
    return Finish("SELECT", t, 0.5, 0.0008, 0.004);
}

Sound Fade() {
    Track t(kRate, 0.14);
    AddNoise(
        t, 191, 0.0, 0.14, 1.3, [](double time) { return 500 * std::pow(6.0, time / 0.14); },
        [](double time) { return std::pow(std::sin(kPi * time / 0.14), 2); });
    return Finish("FADE", t, 0.42, 0.005, 0.01);
}

// A bell: partials in the ratios of a small tuned chime.
void AddBell(Track& t, double start, double f, double amp, double decay) {
    AddStrike(t, start, amp,
              {{{f, 1.0, decay}},
               {{2.0 * f, 0.45, 0.5 * decay}},
               {{3.01 * f, 0.2, 0.3 * decay}},
               {{4.17 * f, 0.12, 0.2 * decay}}});
}

Sound Chime() {
    Track t(kRate, 0.54);
    AddBell(t, 0.0, 1318.5, 1.0, 0.22);  // E6
    AddBell(t, 0.16, 1046.5, 1.0, 0.25); // C6
    return Finish("MES", t, 0.7, 0.001, 0.04);
}

// ---- Tunes -----------------------------------------------------------------------------------

double NoteHz(int32_t midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A note of an additive instrument: harmonic k with weight weights[k-1], only those below the
// highest frequency the rate can carry; attack, decay to sustain level, release after length.
struct Instrument {
    std::vector<double> Weights;
    double Attack, Decay, Sustain, Release, Vibrato;
};

void AddNote(Track& t, const Instrument& inst, double start, double length, int32_t midi, double amp) {
    const double f = NoteHz(midi);
    const auto first = static_cast<size_t>(start * t.Rate);
    const auto last = std::min(t.S.size(), static_cast<size_t>((start + length + inst.Release) * t.Rate));
    for (size_t i = first; i < last; ++i) {
        const double time = static_cast<double>(i) / t.Rate - start;
        double env = time < inst.Attack
                         ? time / inst.Attack
                         : inst.Sustain + (1 - inst.Sustain) * std::exp(-(time - inst.Attack) / inst.Decay);
        if (time > length) env *= std::exp(-(time - length) / (inst.Release / 4));
        const double vib = 1.0 + inst.Vibrato * SmoothStep(0.15, 0.4, time) * std::sin(2 * kPi * 5.5 * time);
        double v = 0;
        for (size_t k = 1; k <= inst.Weights.size(); ++k)
            if (k * f < 0.45 * t.Rate) v += inst.Weights[k - 1] * std::sin(2 * kPi * k * f * time * vib);
        t.S[i] += amp * env * v;
    }
}

struct Note {
    double Beat, Beats;
    int32_t Midi;
};

void Play(Track& t, const Instrument& inst, double secondsPerBeat, double amp,
          std::initializer_list<Note> notes) {
    for (const Note& n : notes)
        AddNote(t, inst, n.Beat * secondsPerBeat, n.Beats * secondsPerBeat, n.Midi, amp);
}

// MIDI note numbers: C4 is 60.
enum : int32_t {
    G2 = 43,
    C3 = 48,
    E3 = 52,
    F3 = 53,
    G3 = 55,
    A3 = 57,
    B3 = 59,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84
};

Sound WinTune() {
    // 150 beats a minute: sixteen beats fill the 6.4 seconds.
    constexpr double kBeat = 0.4;
    Track t(kTuneRate, 6.40);
    const Instrument lead{{1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12}, 0.01, 0.25, 0.55, 0.12, 0.006};
    const Instrument bass{{1.0, 0.0, 0.11, 0.0, 0.04}, 0.01, 0.15, 0.6, 0.08, 0.0};
    const Instrument pad{{1.0, 0.3, 0.1}, 0.06, 0.5, 0.5, 0.3, 0.0};
    Play(t, lead, kBeat, 0.34,
         {{0, 0.5, C5},   {0.5, 0.5, E5},  {1, 0.5, G5},   {1.5, 1.5, C6},  {3, 0.5, G5},
          {3.5, 0.5, E5}, {4, 0.5, F5},    {4.5, 0.5, A5}, {5, 0.5, C6},    {5.5, 1.5, A5},
          {7, 0.5, G5},   {7.5, 0.5, F5},  {8, 1.0, E5},   {9, 0.5, C5},    {9.5, 0.5, E5},
          {10, 0.5, G5},  {10.5, 0.5, A5}, {11, 0.5, B5},  {11.5, 0.5, D5}, {12, 3.0, C6}});
    Play(t, bass, kBeat, 0.30,
         {{0, 1, C3},
          {1, 1, G3},
          {2, 1, C3},
          {3, 1, G3},
          {4, 1, F3},
          {5, 1, C4},
          {6, 1, F3},
          {7, 1, A3},
          {8, 1, G2},
          {9, 1, G3},
          {10, 1, G2},
          {11, 1, B3},
          {12, 3, C3}});
    Play(t, pad, kBeat, 0.07,
         {{0, 4, E4},
          {0, 4, G4},
          {4, 4, F4},
          {4, 4, A4},
          {8, 4, D4},
          {8, 4, B4},
          {12, 3, E4},
          {12, 3, G4},
          {12, 3, C5}});
    return Finish("WIN", t, 0.8, 0.004, 0.4);
}

Sound LoseTune() {
    // A slower, softer phrase that settles on the home chord: 84 beats a minute.
    constexpr double kBeat = 60.0 / 84.0;
    Track t(kTuneRate, 5.75);
    const Instrument flute{{1.0, 0.22, 0.06}, 0.05, 0.6, 0.7, 0.35, 0.004};
    const Instrument pad{{1.0, 0.25, 0.05}, 0.25, 1.0, 0.6, 0.6, 0.0};
    Play(t, flute, kBeat, 0.40,
         {{0, 0.75, G5},
          {0.75, 0.75, E5},
          {1.5, 0.75, D5},
          {2.25, 0.75, C5},
          {3, 1.0, D5},
          {4, 1.0, B4},
          {5, 2.6, C5}});
    Play(t, pad, kBeat, 0.10,
         {{0, 3, A3},
          {0, 3, C4},
          {0, 3, E4},
          {3, 2, G3},
          {3, 2, B3},
          {3, 2, D4},
          {5, 2.6, C3},
          {5, 2.6, G3},
          {5, 2.6, E4}});
    return Finish("LOSE", t, 0.7, 0.01, 0.6);
}

} // namespace

std::vector<Sound> MakeSounds() {
    return {Select(),    Fade(),     Chime(),     WinTune(),   LoseTune(),
            ClothPut(),  WoodPut(),  MetalPut(),  StrawPut(),  PortraitPut(),
            ClothFlip(), WoodFlip(), MetalFlip(), StrawFlip(), PortraitFlip()};
}

} // namespace olv::assetgen
