#pragma once
// The family of Windows the viewer runs on, from GetVersionExA at start. It decides the class of
// console windows, how ZTree's process is identified, and a few duties of the shell.

namespace ovra::viewer {

enum class OsFamily { Win9x, Nt5, NtOther };

}  // namespace ovra::viewer
