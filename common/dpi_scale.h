#pragma once
// Window layouts give their positions and sizes in pixels at 96 DPI. Every one
// of them goes through Dpi96, so that scaling to the monitor's DPI can come
// later in this one place; today it is the identity.

inline int Dpi96(int pixelsAt96Dpi) {
    return pixelsAt96Dpi;
}
