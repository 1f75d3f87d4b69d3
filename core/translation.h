#pragma once

// Marks a user-visible text of the core for translation where it is written. The core stays
// free of Qt, so this is a no-op under Qt's own name (and spelt exactly as Qt spells it), which
// lupdate reads; the platform layer translates the text where it shows it
// (platform/translation.h). Every text of the program uses the one context below.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tagwright {

inline constexpr const char *kTranslationContext = "Tagwright";

} // namespace tagwright
