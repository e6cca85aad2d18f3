// What never changes on the screen: title, notice, heading and the drawing
// of the presenter's buttons.
#pragma once

// Clears the screen and draws the frame. Leaves colour 7 and the position at
// the start of row 22.
void DrawFrame();
