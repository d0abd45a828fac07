/*
 * Sets the static screen fields to their starting values, giving an aspect() of about 1.78.
 */
#include "engine/screen.h"

namespace nl {

int Screen::width = 1280;
int Screen::height = 720;
float Screen::dpi = 96;
bool Screen::fullScreen = false;

}  // namespace nl
