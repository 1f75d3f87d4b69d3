#include "platform/recovery_session.h"

namespace tagwright {

RecoverySession::RecoverySession(std::string folder)
    : m_store(std::move(folder))
    , m_opened(m_store.open())
{}

bool RecoverySession::offerAtStart(Prompts &prompts, const RestoreDocument &restore)
{
    return enabled() && offerRecovery(m_store, prompts, restore);
}

} // namespace tagwright
