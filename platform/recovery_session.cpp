// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_session.h"

#include "platform/translation.h"

namespace tagwright {

RecoverySession::RecoverySession(std::string folder)
    : m_store(std::move(folder))
    , m_opened(m_store.open())
{}

bool RecoverySession::offerAtStart(Prompts &prompts, FileStore &files,
                                   const RestoreDocument &restore)
{
    const Translate translate = [](std::string_view text) {
        return translated(text).toStdString();
    };
    return enabled() && offerRecovery(m_store, prompts, files, restore, translate);
}

} // namespace tagwright
