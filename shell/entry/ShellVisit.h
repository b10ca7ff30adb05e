#pragma once
// One visit of the menus: the program's block in, the screens run at 20
// frames a second until one of them leaves, everything of the visit undone
// before the program gets its window back.

struct TransData;

namespace shell {

inline constexpr int kShellFramesPerSecond = 20;
inline constexpr char kShellTitle[] = "Kelvaro";
inline constexpr char kShellArtVolume[] = "KVDemoArt.tbv";
inline constexpr char kShellSoundVolume[] = "KVShellSnd.tbv";
inline constexpr char kSystemTextFont[] = "systemtext.tbf";

// The whole visit, as the library's entry runs it.
void ShellVisit(TransData& data);
// Start-up, frames and shut-down between the log's opening and closing.
void RunShell(TransData& data);

}  // namespace shell
