// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_session.h"

#include "platform/translation.h"

namespace tagwright {

RecoverySession::RecoverySession(std::string folder)
    : m_store(std::move(folder))
    , m_opened(m_store.open())
{}

bool RecoverySession::offerAtStart(Prompts &prompts, const RestoreDocument &restore)
{
    const Translate translate = [](std::string_view text) {
        return translated(text).toStdString();
    };
    // The file first: the unsaved text offered next may be what was on its way into it.
    offerUnfinishedSaves(m_saves, prompts, translate);
    return enabled() && offerRecovery(m_store, prompts, restore, translate);
}

} // namespace tagwright
