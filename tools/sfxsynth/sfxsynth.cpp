// sfxsynth: writes the game's default sound effects, one wave file per
// sound of the built-in table, made from tones, noise, engine and gun loops.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

enum class Kind {
  Beep,
  Chime,
  EngineStart,
  EngineStop,
  EngineLoop,
  GunLoop,
  Explosion,
  Rumble,
  Servo,
  Thud
};

struct Sound {
  const char* name;
  Kind kind;
  double seconds;
  double pitch;  // Hz, or shots per second for guns
};

// The built-in table: the game's effects, ids 1 to 36 in order, then the shell's.
const Sound kSounds[] = {
    {"80030000", Kind::Thud, 0.6, 60},
    {"80050000", Kind::Thud, 0.8, 45},
    {"801A0000", Kind::Beep, 0.3, 880},
    {"80230000", Kind::Beep, 0.4, 660},
    {"GIRL", Kind::Chime, 0.9, 523},
    {"80250000", Kind::Beep, 0.25, 1320},
    {"802D0000", Kind::GunLoop, 0.5, 14},
    {"802E0000", Kind::GunLoop, 0.5, 10},
    {"80300000", Kind::Explosion, 1.6, 0},
    {"80310000", Kind::Explosion, 1.2, 0},
    {"80320000", Kind::Explosion, 2.0, 0},
    {"80360000", Kind::Explosion, 0.9, 0},
    {"80370000", Kind::Explosion, 1.4, 0},
    {"80380000", Kind::Thud, 0.5, 80},
    {"80390000", Kind::Explosion, 2.4, 0},
    {"803E0000", Kind::Rumble, 1.0, 0},
    {"803F0000", Kind::Rumble, 1.0, 0},
    {"80400000", Kind::Thud, 0.4, 100},
    {"rollingDirt1a", Kind::Rumble, 2.0, 0},
    {"80430000", Kind::Thud, 0.7, 70},
    {"80440000", Kind::Rumble, 1.5, 0},
    {"CI01", Kind::Beep, 0.2, 990},
    {"CI082", Kind::Chime, 0.6, 784},
    {"p51_start_int", Kind::EngineStart, 3.0, 0},
    {"p51_stop_int", Kind::EngineStop, 3.0, 0},
    {"p51_flying_int", Kind::EngineLoop, 2.0, 0},
    {"flapServo2", Kind::Servo, 1.2, 300},
    {"OL1I", Kind::GunLoop, 0.5, 12},
    {"OL25I", Kind::GunLoop, 0.5, 8},
    {"OL5I", Kind::GunLoop, 0.5, 10},
    {"OW25I", Kind::GunLoop, 0.5, 6},
    {"GI30", Kind::GunLoop, 0.5, 10},
    {"GI50", Kind::GunLoop, 0.5, 14},
    {"GI15", Kind::GunLoop, 0.5, 16},
    {"GI20", Kind::GunLoop, 0.5, 12},
    {"GI40", Kind::GunLoop, 0.5, 8},
    // The shell's interface sounds: button press, release and refusal, then
    // the screens' own.
    {"sx_3001", Kind::Beep, 0.06, 1200},
    {"sx_3002", Kind::Beep, 0.05, 900},
    {"sx_3005", Kind::Beep, 0.15, 330},
    {"sx_3007", Kind::Chime, 0.5, 659},
    {"sx_3008", Kind::Chime, 0.7, 523},
    {"sx_3009", Kind::Servo, 0.4, 450},
    {"sx_3010", Kind::Thud, 0.4, 90},
    {"sx_3012", Kind::Chime, 1.2, 392},
};

// A fixed noise source, so the files come out the same every build.
class Noise {
 public:
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }

 private:
  uint32_t state_ = 22222u;
};

// The engine's note at a propeller speed (0 to 1): cylinder pulses with a
// rough, breathy edge.
double engineSample(double phase, double roughness, Noise& noise) {
  double pulse = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) +
                 0.15 * std::sin(5 * phase);
  return 0.3 * pulse + roughness * noise.next();
}

std::vector<double> synthesise(const Sound& s) {
  const int count = static_cast<int>(s.seconds * kRate);
  std::vector<double> out(count, 0.0);
  Noise noise;
  double low = 0, phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate, left = s.seconds - t;
    const double fadeOut = std::min(1.0, left / 0.02), fadeIn = std::min(1.0, t / 0.005);
    double v = 0;
    switch (s.kind) {
      case Kind::Beep: v = 0.5 * std::sin(2 * kPi * s.pitch * t) * fadeIn * fadeOut; break;
      case Kind::Chime:
        v = (0.35 * std::sin(2 * kPi * s.pitch * t) +
             0.25 * std::sin(2 * kPi * s.pitch * 1.5 * t)) *
            std::exp(-3.0 * t) * fadeIn * fadeOut;
        break;
      case Kind::EngineStart:
      case Kind::EngineStop: {
        double spin = s.kind == Kind::EngineStart ? std::min(1.0, t / (s.seconds * 0.8))
                                                  : 1.0 - t / s.seconds;
        phase += 2 * kPi * (15 + 75 * spin) / kRate;
        v = engineSample(phase, 0.1, noise) * (0.3 + 0.7 * spin) * fadeIn * fadeOut;
        break;
      }
      case Kind::EngineLoop:
        // 90 Hz over a whole number of periods: the loop has no seam.
        v = engineSample(2 * kPi * 90 * t, 0.08, noise) * (1.0 + 0.1 * std::sin(2 * kPi * 2 * t));
        break;
      case Kind::GunLoop: {
        double shot = std::fmod(t * s.pitch, 1.0) / s.pitch;  // seconds since the last shot
        low += 0.5 * (noise.next() - low);
        v = 0.8 * low * std::exp(-shot * 60.0) +
            0.3 * std::sin(2 * kPi * 70 * shot) * std::exp(-shot * 30.0);
        break;
      }
      case Kind::Explosion:
        low += 0.08 * (noise.next() - low);
        v = 2.5 * low * std::exp(-2.5 * t / s.seconds * 2) * fadeIn * fadeOut;
        break;
      case Kind::Rumble:
        low += 0.04 * (noise.next() - low);
        v = 3.0 * low * (0.8 + 0.2 * std::sin(2 * kPi * 3 * t)) * fadeIn * fadeOut;
        break;
      case Kind::Servo:
        v = 0.3 * std::sin(2 * kPi * (s.pitch + 20 * std::sin(2 * kPi * 4 * t)) * t) * fadeIn *
                fadeOut +
            0.05 * noise.next() * fadeIn * fadeOut;
        break;
      case Kind::Thud:
        low += 0.1 * (noise.next() - low);
        v = (0.6 * std::sin(2 * kPi * s.pitch * t) + 1.5 * low) * std::exp(-6.0 * t) * fadeIn *
            fadeOut;
        break;
    }
    out[i] = v;
  }
  return out;
}

void putU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putU16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// A 16-bit mono PCM wave file.
std::string waveFile(const std::vector<double>& samples) {
  std::string data;
  for (double v : samples) {
    long q = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767.0);
    putU16(data, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  std::string w = "RIFF";
  putU32(w, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
  w += "WAVEfmt ";
  putU32(w, 16);
  putU16(w, 1);
  putU16(w, 1);
  putU32(w, kRate);
  putU32(w, kRate * 2);
  putU16(w, 2);
  putU16(w, 16);
  w += "data";
  putU32(w, static_cast<uint32_t>(data.size()));
  return w + data;
}

void usage(FILE* to) {
  std::fprintf(to,
               "usage: sfxsynth OUTFOLDER\n"
               "       sfxsynth --list\n\n"
               "Writes the game's default sound effects into OUTFOLDER, one 11025 Hz\n"
               "16-bit mono wave file per sound of the built-in table (NAME.wav):\n"
               "tones, noise, explosions, engine and gun loops. --list prints the names.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    usage(argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const Sound& s : kSounds) std::printf("%s.wav\n", s.name);
    return 0;
  }
  std::filesystem::path folder(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const Sound& s : kSounds) {
    std::filesystem::path path = folder / (std::string(s.name) + ".wav");
    std::string bytes = waveFile(synthesise(s));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "sfxsynth: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
