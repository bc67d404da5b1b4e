#pragma once

#include "protocol/CUnregisterRequestMessage.h"

#include <string>

namespace vesk::tools
{

// The unregister exchange and the removal of the user's data, as the
// exported UnRegister runs them, but keeping what UnRegister cannot return:
// whether the service answered at all, and whether its answer held the
// status that confirms the unregistration.
class CCheckedUnregister : public vesk::common::CUnregisterRequestMessage
{
public:
    enum EOutcome
    {
        // The answer's status was 0: the service forgot the installation.
        Confirmed,
        // An answer came, but with a non-zero code or without a status.
        NotConfirmed,
        // The transfer or the answer's XML failed: nothing is known.
        NoAnswer,
    };

    // Runs the exchange (never throws), then removes the maker folder
    // whatever the outcome.
    EOutcome Run();

    // The exchange's code (Confirmed: 0; NotConfirmed: the code, 0 for an
    // answer without a status).
    int GetCode() const { return m_code; }
    // Why there was no answer (NoAnswer only).
    const std::string& GetFailure() const { return m_failure; }

    int ParseRetrieveMessage() override;

private:
    EOutcome Exchange();
    bool HasStatus() const;

    int m_code = 0;
    bool m_hasStatus = false;
    std::string m_failure;
};

} // namespace vesk::tools
