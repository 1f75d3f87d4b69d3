#include "platform/translation.h"

#include <QCoreApplication>

#include <string>

namespace tagwright {

QString translated(std::string_view text)
{
    const std::string source(text); // translate() wants a terminated string
    return QCoreApplication::translate(kTranslationContext, source.c_str());
}

} // namespace tagwright
