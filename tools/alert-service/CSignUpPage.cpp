#include "alert-service/CSignUpPage.h"

#include "alert-service/CHtml.h"

namespace vesk::service
{
namespace
{
std::string Hidden(std::string_view name, std::string_view value)
{
    return "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
           CHtml::Escape(value) + "\">\n";
}

std::string TextField(std::string_view name, std::string_view label, std::string_view value,
                      std::string_view extra)
{
    const std::string field(name);
    return "<div><label for=\"" + field + "\">" + std::string(label) + "</label><input id=\"" +
           field + "\" name=\"" + field + "\" value=\"" + CHtml::Escape(value) + "\" " +
           std::string(extra) + "></div>\n";
}

std::string Fields(const CSignUpForm& values)
{
    std::string html = "<div class=\"row\">\n";
    html += TextField("firstName", "First name", values.firstName,
                      "type=\"text\" maxlength=\"40\" autocomplete=\"given-name\" required");
    html += TextField("lastName", "Last name", values.lastName,
                      "type=\"text\" maxlength=\"40\" autocomplete=\"family-name\" required");
    html += "</div>\n";
    html += TextField("email", "E-mail address", values.email,
                      "type=\"email\" maxlength=\"100\" autocomplete=\"email\" required");
    html += "<div class=\"row\">\n";
    html += TextField("homeAirport", "Home airport <span class=\"hint\">(three letters)</span>",
                      values.homeAirport,
                      "type=\"text\" maxlength=\"3\" size=\"3\" placeholder=\"BOS\" "
                      "style=\"text-transform:uppercase\" required");
    html += TextField("flyerNumber", "Flyer Club number <span class=\"hint\">(optional)</span>",
                      values.flyerNumber, "type=\"text\" maxlength=\"12\" inputmode=\"numeric\"");
    html += "</div>\n";
    return html;
}
} // namespace

std::string CSignUpPage::Render(const CSignUpForm& values, std::span<const std::string> errors,
                                std::string_view actionUrl)
{
    std::string body = CHtml::ErrorBox(errors);
    body += "<p>Get gate reminders, fare offers and travel news from Larkmoor Zerazori right on "
            "your desktop. Sign up once &ndash; it takes less than a minute.</p>\n";
    body += "<form name=\"signup\" action=\"" + CHtml::Escape(actionUrl) + "\" method=\"post\">\n";
    body += Hidden("os", values.os) + Hidden("version", values.version);
    body += Fields(values);
    body += std::string("<label class=\"check\"><input type=\"checkbox\" name=\"consent\" "
                        "value=\"yes\"") +
            (values.consent ? " checked" : "") +
            "><span>Yes, send me headlines from Larkmoor Zerazori. I can stop them at any time "
            "by removing VESK!.</span></label>\n";
    body += "<div class=\"actions\"><button type=\"submit\">Sign me up</button></div>\n";
    body += "</form>\n<p class=\"note\">We use your details only to choose and send your "
            "headlines. You can change them later with &ldquo;Update Registration&rdquo;.</p>";
    return CHtml::Page("Sign up for VESK!", "Sign up for travel headlines", body);
}

} // namespace vesk::service
