// Every sound the sample content and the code name, each as a few voices.
#include "Synth.h"

namespace snd {

namespace {

// Effects share quality 0.3. The caller gives the length, and synthesize cuts off whatever a voice
// has beyond it, so seconds should reach the end of the last voice.
SoundSpec effect(std::string file, float seconds, std::vector<Voice> voices) {
  return {std::move(file), seconds, 0.3f, std::move(voices)};
}

// A loop of music: a melody, its bass and a soft pulse, `bars` times through the same chords.
SoundSpec music(std::string file, float beat, const std::string& melody, const std::string& bass, Wave lead) {
  // The length stays 0 until the melody's beats are counted below. Music uses a lower encoder
  // quality than the effects.
  SoundSpec s{std::move(file), 0, 0.1f, {}};
  addTune(s, lead, 0, beat, melody, 0.22f);
  // Bass notes last two beats, so the bass string needs half as many entries as the melody to end
  // together with it.
  addTune(s, Wave::Triangle, 0, beat * 2, bass, 0.3f);
  int beats = 0;
  // Counts the starts of space-separated entries, rests included, which matches how addTune
  // advances. Repeated spaces add nothing.
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] != ' ' && (i == 0 || melody[i - 1] == ' ')) ++beats;
  // A short noise tick on every second beat, in step with the bass notes. Noise ignores pitch, but
  // the sweep still divides by its start pitch, so 1 is given rather than 0.
  for (int k = 0; k < beats; k += 2) s.voices.push_back({Wave::Noise, k * beat, 0.04f, 1, 1, 0.05f, 0.001f, 0.03f});
  // The length comes from the melody alone: 32 entries at 0.3 s give 9.6 s for bgm_main.ogg, the
  // same as its 16 bass notes at 0.6 s.
  s.seconds = beats * beat;
  return s;
}

}  // namespace

// Voice values run in the order wave, start, length, start pitch, end pitch, volume, attack,
// release.
std::vector<SoundSpec> sounds() {
  std::vector<SoundSpec> out;
  // The sound table's rows.
  out.push_back(music("bgm_main.ogg", 0.3f,
                      "E4 G4 A4 - G4 E4 D4 - C4 D4 E4 G4 E4 - - - "
                      "E4 G4 A4 C5 B4 A4 G4 - A4 G4 E4 D4 C4 - - -",
                      "C3 A2 F2 G2 C3 A2 F2 C3 C3 A2 F2 G2 F2 G2 C3 C3", Wave::Sine));
  // 64 melody entries at 0.18 s and 32 bass notes at 0.36 s both come to 11.52 s; a change to one
  // string needs a matching change to the other.
  out.push_back(music("bgm_battle.ogg", 0.18f,
                      "A4 A4 C5 A4 D5 C5 A4 G4 A4 A4 C5 A4 E5 D5 C5 - "
                      "A4 A4 C5 A4 D5 C5 A4 G4 F4 G4 A4 C5 B4 G4 A4 - "
                      "A4 A4 C5 A4 D5 C5 A4 G4 A4 A4 C5 A4 E5 D5 C5 - "
                      "F4 F4 A4 F4 G4 G4 B4 G4 A4 C5 E5 D5 C5 B4 A4 -",
                      "A2 A2 A2 A2 F2 F2 G2 G2 A2 A2 A2 A2 F2 G2 A2 A2 "
                      "A2 A2 A2 A2 F2 F2 G2 G2 F2 F2 G2 G2 A2 A2 A2 A2",
                      Wave::Square));
  out.push_back(effect("btn.ogg", 0.09f, {{Wave::Sine, 0, 0.08f, 1300, 900, 0.5f, 0.002f, 0.05f},
                                          {Wave::Triangle, 0, 0.05f, 2600, 1800, 0.15f, 0.001f, 0.03f}}));
  // The pitch falls two octaves, passing 440 Hz halfway, under a brief burst of noise.
  out.push_back(effect("shot.ogg", 0.16f, {{Wave::Square, 0, 0.14f, 880, 220, 0.35f, 0.001f, 0.08f},
                                           {Wave::Noise, 0, 0.06f, 1, 1, 0.2f, 0.001f, 0.05f}}));
  // A rising C major chord. Notes start 0.12 s apart but last 0.15 s, so each fades out under the
  // next; the last ends at 0.36 + 0.24 = 0.6 s, the full length.
  out.push_back(effect("levelup.ogg", 0.6f, {{Wave::Triangle, 0.0f, 0.15f, 523, 523, 0.4f, 0.005f, 0.05f},
                                             {Wave::Triangle, 0.12f, 0.15f, 659, 659, 0.4f, 0.005f, 0.05f},
                                             {Wave::Triangle, 0.24f, 0.15f, 784, 784, 0.4f, 0.005f, 0.05f},
                                             {Wave::Triangle, 0.36f, 0.24f, 1047, 1047, 0.45f, 0.005f, 0.15f}}));
  // The sounds the battle names in code: a monster hit, a gem picked up, the level-up screen, the
  // game-over screen, the hero hurt.
  out.push_back(effect("LS_EnemyHit_v06-02.ogg", 0.12f, {{Wave::Noise, 0, 0.09f, 1, 1, 0.35f, 0.001f, 0.07f},
                                                         {Wave::Sine, 0, 0.1f, 320, 120, 0.45f, 0.001f, 0.06f}}));
  out.push_back(effect("LS_Gem_v04-01-B.ogg", 0.14f, {{Wave::Sine, 0, 0.06f, 1568, 1568, 0.35f, 0.001f, 0.03f},
                                                      {Wave::Sine, 0.05f, 0.09f, 2093, 2093, 0.35f, 0.001f, 0.07f}}));
  // The closing note is doubled an octave higher by a quieter sine with a longer fade.
  out.push_back(effect("LS_LevelUp_v02-02.ogg", 0.9f, {{Wave::Square, 0.0f, 0.12f, 392, 392, 0.25f, 0.005f, 0.04f},
                                                       {Wave::Square, 0.1f, 0.12f, 523, 523, 0.25f, 0.005f, 0.04f},
                                                       {Wave::Square, 0.2f, 0.12f, 659, 659, 0.25f, 0.005f, 0.04f},
                                                       {Wave::Square, 0.3f, 0.5f, 784, 784, 0.25f, 0.005f, 0.3f},
                                                       {Wave::Sine, 0.3f, 0.55f, 1568, 1568, 0.15f, 0.01f, 0.4f}}));
  // Three falling semitone steps lead to a last note that slides from 330 to 262 Hz over a bass at
  // half that final pitch.
  out.push_back(effect("LS_GameOver_v02-01.ogg", 1.4f, {{Wave::Triangle, 0.0f, 0.35f, 392, 392, 0.4f, 0.01f, 0.1f},
                                                        {Wave::Triangle, 0.3f, 0.35f, 370, 370, 0.4f, 0.01f, 0.1f},
                                                        {Wave::Triangle, 0.6f, 0.35f, 349, 349, 0.4f, 0.01f, 0.1f},
                                                        {Wave::Triangle, 0.9f, 0.5f, 330, 262, 0.45f, 0.01f, 0.35f},
                                                        {Wave::Sine, 0.9f, 0.5f, 131, 131, 0.3f, 0.01f, 0.35f}}));
  out.push_back(effect("sxf_loss.ogg", 0.22f, {{Wave::Saw, 0, 0.2f, 300, 150, 0.35f, 0.002f, 0.1f},
                                               {Wave::Noise, 0, 0.05f, 1, 1, 0.15f, 0.001f, 0.04f}}));
  return out;
}

}  // namespace snd
