#pragma once

// Maps the designed faces, which Linux does not have, to free faces of the same metrics,
// so that captions fit their buttons. Call once, after the application object exists.
void InstallFontSubstitutes();
