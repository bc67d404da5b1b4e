#include "engine/CRegisterHTMLMessageProvider.h"

#include "config/CStringTable.h"

namespace vesk::common
{
namespace
{
// Ids of the status texts in the string table.
constexpr unsigned int kRequestingFormText = 204;
constexpr unsigned int kRegisteringText = 205;
constexpr unsigned int kRegisteredText = 206;
constexpr unsigned int kRegisterFailedText = 207;
constexpr unsigned int kFormCommErrorText = 208;
constexpr unsigned int kConfirmCommErrorText = 209;
constexpr int kRetryLabel = 210;
constexpr int kRetryTooltip = 211;

// Document head and the start of the centred, full-height table cell that
// holds the message.
constexpr const char* kHead =
    "\t\t\t\t<!doctype html public \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
    "\t\t\t\t<html>\n"
    "\t\t\t\t<head>\n"
    "\t\t\t\t\t<title></title>\n"
    "\t\t\t\t\t<style type=\"text/css\">\n"
    "\t\t\t\t\t<!--\n"
    "\t\t\t\t\tbody { margin: 5; background: white; font-family: Arial }\n"
    "\t\t\t\t\t-->\n"
    "\t\t\t\t\t</style>\n"
    "\t\t\t\t</head>\n"
    "\t\t\t\t<body>\n"
    "\t\t\t\t\t<table height=\"100%\">\n"
    "\t\t\t\t\t<tr>\n"
    "\t\t\t\t\t\t<td style=\"vertical-align: middle; text-align: center; color: gray; "
    "font-weight: bold\">\n";

constexpr const char* kPlainTail = "\t\t\t\t\t\t</td>\n"
                                   "\t\t\t\t\t</tr>\n"
                                   "\t\t\t\t\t</table>\n";

// The Retry row; the second row stays open, as the pages always had it.
constexpr const char* kRetryTailStart =
    "\t\t\t\t\t\t</td>\n"
    "\t\t\t\t\t</tr>\n"
    "\t\t\t\t\t<tr>\n"
    "\t\t\t\t\t\t<td style=\"vertical-align: middle; text-align: center; color: gray; "
    "font-weight: bold\">\n"
    "\t\t\t\t\t\t\t<form name=\"retry\" action=\"/retry\" method=\"post\">\n"
    "\t\t\t\t\t\t\t\t<input value=\"";
// Between the button's label and its tooltip, and after the tooltip.
constexpr const char* kRetryInputMiddle =
    "\" type=\"submit\" onclick=\"this.disabled=true;document.retry.submit();\" title=\"";
constexpr const char* kRetryInputEnd = "\" style=\"color: gray; font-weight: bold\"";

constexpr const char* kRetryTailEnd = "\n"
                                      "\t\t\t\t\t\t\t</form>\n"
                                      "\t\t\t\t\t\t</td>\n"
                                      "\t\t\t\t\t</table>\n";

// The form-request page has a blank before the input tag's ">", the
// install-confirmation page has none.
constexpr const char* kInputEndWithBlank = " >";
constexpr const char* kInputEndWithoutBlank = ">";

std::string Text(unsigned int id)
{
    return CStringTable::UserHtml(static_cast<int>(id));
}
} // namespace

std::string CRegisterHTMLMessageProvider::GetRegisterMessage(CEngine::RegisterProcessState state)
{
    switch (state)
    {
    case CEngine::RequestingRegisterForm:
        return ConstructHtmlMessageFromStringID(kRequestingFormText);
    case CEngine::RegisterFormSent:
        return ConstructHtmlMessageFromStringID(kRegisteringText);
    case CEngine::RegisterSucceeded:
        return ConstructHtmlMessageFromStringID(kRegisteredText);
    case CEngine::RegisterFailed:
        return ConstructHtmlMessageFromStringID(kRegisterFailedText);
    case CEngine::RequestRegisterFormCommError:
        return ConstructRequestRegisterFormCommErrorHtmlMessage(kFormCommErrorText);
    case CEngine::ConfirmInstallCommError:
        return ConstructConfirmInstallCommErrorHtmlMessage(kConfirmCommErrorText);
    case CEngine::RegisterFormReady:
    default:
        return std::string();
    }
}

std::string CRegisterHTMLMessageProvider::ConstructHtmlMessageFromStringID(unsigned int id)
{
    if (id == 0)
        return std::string();
    return kHead + Text(id) + kPlainTail;
}

std::string
CRegisterHTMLMessageProvider::ConstructRequestRegisterFormCommErrorHtmlMessage(unsigned int id)
{
    return ConstructRetryHtmlMessage(id, kInputEndWithBlank);
}

std::string
CRegisterHTMLMessageProvider::ConstructConfirmInstallCommErrorHtmlMessage(unsigned int id)
{
    return ConstructRetryHtmlMessage(id, kInputEndWithoutBlank);
}

std::string CRegisterHTMLMessageProvider::ConstructRetryHtmlMessage(unsigned int id,
                                                                    const char* inputEnd)
{
    if (id == 0)
        return std::string();
    return kHead + Text(id) + kRetryTailStart + CStringTable::UserHtml(kRetryLabel) +
           kRetryInputMiddle + CStringTable::UserHtml(kRetryTooltip) + kRetryInputEnd + inputEnd +
           kRetryTailEnd;
}

} // namespace vesk::common
