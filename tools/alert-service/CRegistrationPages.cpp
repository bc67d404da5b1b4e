#include "alert-service/CRegistrationPages.h"

#include "alert-service/CClientTime.h"
#include "alert-service/CHtml.h"

namespace vesk::service
{
namespace
{
std::string PageLink(std::string_view registerUrl, std::string_view action, std::string_view disc,
                     std::string_view text)
{
    return "<a href=\"" + CHtml::Escape(registerUrl) + "?action=" + std::string(action) +
           "&amp;disc=" + CHtml::Escape(disc) + "\">" + std::string(text) + "</a>";
}

std::string FormStart(std::string_view registerUrl, std::string_view action, std::string_view disc)
{
    return "<form action=\"" + CHtml::Escape(registerUrl) +
           "\" method=\"post\">\n<input type=\"hidden\" name=\"action\" value=\"" +
           std::string(action) + "\">\n<input type=\"hidden\" name=\"disc\" value=\"" +
           CHtml::Escape(disc) + "\">\n";
}

std::string Input(std::string_view name, std::string_view label, std::string_view value,
                  std::string_view attributes)
{
    const std::string field(name);
    return "<label for=\"" + field + "\">" + std::string(label) + "</label><input id=\"" + field +
           "\" name=\"" + field + "\" value=\"" + CHtml::Escape(value) + "\" " +
           std::string(attributes) + ">\n";
}

std::string Details(const CRegistration& r)
{
    std::string html = "<dl>";
    html += "<dt>Name</dt><dd>" + CHtml::Escape(r.firstName + " " + r.lastName) + "</dd>";
    html += "<dt>E-mail</dt><dd>" + CHtml::Escape(r.email) + "</dd>";
    html += "<dt>Home airport</dt><dd>" + CHtml::Escape(r.homeAirport) + "</dd>";
    if (!r.flyerNumber.empty())
        html += "<dt>Flyer Club</dt><dd>" + CHtml::Escape(r.flyerNumber) + "</dd>";
    html += "<dt>Signed up</dt><dd>" + CClientTime::Format(r.enrolledAt) + "</dd>";
    return html + "</dl>\n";
}
} // namespace

std::string CRegistrationPages::Welcome(const CRegistration& registration,
                                        std::string_view registerUrl, std::string_view disc)
{
    std::string body = "<p class=\"ok\">Welcome aboard, " + CHtml::Escape(registration.firstName) +
                       "! Your VESK! registration is complete.</p>\n";
    body += "<p>VESK! sits in your notification area and brings you gate reminders, fare offers "
            "and travel news from Larkmoor Zerazori. It checks for new headlines every 30 "
            "minutes; choose &ldquo;Connect Now&rdquo; to check at once.</p>\n";
    body += Details(registration);
    body += "<p>" + PageLink(registerUrl, "updateRegistrationForm", disc, "Update your details") +
            " &middot; " + PageLink(registerUrl, "referralForm", disc, "Tell a friend") + "</p>";
    return CHtml::Page("Welcome to VESK!", "Registration complete", body);
}

std::string CRegistrationPages::ReferralForm(const CRegistration& registration,
                                             const CReferral& values,
                                             std::span<const std::string> errors,
                                             std::string_view registerUrl, std::string_view disc)
{
    std::string body = CHtml::ErrorBox(errors);
    body += "<p>" + CHtml::Escape(registration.firstName) +
            ", know someone who travels with us? Send them an invitation to VESK! and they will "
            "never miss a gate change again.</p>\n";
    body += FormStart(registerUrl, "sendReferral", disc);
    body += Input("friendName", "Your friend's name", values.friendName,
                  "type=\"text\" maxlength=\"80\" required");
    body += Input("friendEmail", "Your friend's e-mail address", values.friendEmail,
                  "type=\"email\" maxlength=\"100\" required");
    body += "<label for=\"message\">A personal note <span class=\"hint\">(optional)</span></label>"
            "<textarea id=\"message\" name=\"message\" rows=\"3\" maxlength=\"500\">" +
            CHtml::Escape(values.message) + "</textarea>\n";
    body += "<div class=\"actions\"><button type=\"submit\">Send invitation</button></div>\n"
            "</form>";
    return CHtml::Page("Tell a friend", "Tell a friend about VESK!", body);
}

std::string CRegistrationPages::ReferralSent(const CRegistration& registration,
                                             const CReferral& referral)
{
    const std::string body = "<p class=\"ok\">Thank you, " + CHtml::Escape(registration.firstName) +
                             "! Your invitation to " + CHtml::Escape(referral.friendName) + " (" +
                             CHtml::Escape(referral.friendEmail) + ") is on its way.</p>";
    return CHtml::Page("Invitation sent", "Tell a friend about VESK!", body);
}

std::string CRegistrationPages::UpdateForm(const CSignUpForm& values,
                                           std::span<const std::string> errors,
                                           std::string_view registerUrl, std::string_view disc)
{
    std::string body = CHtml::ErrorBox(errors);
    body += "<p>Keep your details up to date so that your headlines fit your travels.</p>\n";
    body += FormStart(registerUrl, "updateRegistration", disc);
    body +=
        "<div class=\"row\"><div>" +
        Input("firstName", "First name", values.firstName,
              "type=\"text\" maxlength=\"40\" required") +
        "</div><div>" +
        Input("lastName", "Last name", values.lastName, "type=\"text\" maxlength=\"40\" required") +
        "</div></div>\n";
    body +=
        Input("email", "E-mail address", values.email, "type=\"email\" maxlength=\"100\" required");
    body += "<div class=\"row\"><div>" +
            Input("homeAirport", "Home airport", values.homeAirport,
                  "type=\"text\" maxlength=\"3\" style=\"text-transform:uppercase\" required") +
            "</div><div>" +
            Input("flyerNumber", "Flyer Club number <span class=\"hint\">(optional)</span>",
                  values.flyerNumber, "type=\"text\" maxlength=\"12\"") +
            "</div></div>\n";
    body += "<div class=\"actions\"><button type=\"submit\">Save changes</button></div>\n</form>";
    return CHtml::Page("Update registration", "Update your VESK! registration", body);
}

std::string CRegistrationPages::UpdateSaved(const CRegistration& registration,
                                            std::string_view registerUrl, std::string_view disc)
{
    std::string body = "<p class=\"ok\">Your details are saved.</p>\n" + Details(registration);
    body +=
        "<p>" + PageLink(registerUrl, "updateRegistrationForm", disc, "Change them again") + "</p>";
    return CHtml::Page("Registration updated", "Update your VESK! registration", body);
}

} // namespace vesk::service
