#pragma once

// The program's version, shown in the window title and the About box.
inline constexpr char version[] = "0.4";
