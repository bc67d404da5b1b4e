#include "alert-service/CHtml.h"

namespace vesk::service
{
namespace
{
constexpr std::string_view kStyle = R"(*{box-sizing:border-box}
body{margin:0;font-family:"Segoe UI",Helvetica,Arial,sans-serif;background:#eef3f8;color:#1d2a3a;font-size:15px;line-height:1.45}
.card{max-width:540px;margin:20px auto;background:#fff;border-radius:10px;box-shadow:0 2px 10px rgba(16,42,74,.15);overflow:hidden}
.banner{background:linear-gradient(135deg,#0b3d74,#1f6fb8);color:#fff;padding:16px 24px}
.banner h1{margin:0;font-size:21px;letter-spacing:.4px}
.banner p{margin:4px 0 0;opacity:.85;font-size:13px}
.content{padding:18px 24px 24px}
label{display:block;font-weight:600;margin:12px 0 4px;font-size:13px}
label .hint{font-weight:400;color:#5b6b7d}
input[type=text],input[type=email],textarea{width:100%;padding:8px 10px;border:1px solid #b8c6d6;border-radius:6px;font-size:15px;font-family:inherit}
input:focus,textarea:focus{outline:2px solid #1f6fb8;border-color:#1f6fb8}
.row{display:flex;gap:12px}
.row>div{flex:1}
.check{display:flex;gap:8px;align-items:flex-start;margin:16px 0;font-size:13px;font-weight:400}
.check input{margin-top:3px}
.actions{margin-top:18px}
button{background:#e8772e;color:#fff;border:0;border-radius:6px;padding:10px 24px;font-size:16px;font-weight:600;cursor:pointer}
button:hover{background:#d0651f}
.errors{background:#fdecea;border:1px solid #f5c2bd;color:#8a1c12;border-radius:6px;padding:10px 14px;margin-bottom:6px}
.errors ul{margin:6px 0 0;padding-left:18px}
.ok{background:#e8f5ec;border:1px solid #b9e0c5;color:#1d5b31;border-radius:6px;padding:10px 14px}
.note{color:#5b6b7d;font-size:12px}
dl{display:grid;grid-template-columns:auto 1fr;gap:4px 14px;margin:12px 0}
dt{font-weight:600;color:#5b6b7d}
dd{margin:0}
a{color:#1f6fb8})";
} // namespace

std::string CHtml::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string CHtml::Page(std::string_view title, std::string_view subtitle, std::string_view body)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + Escape(title) + "</title>\n<style>\n";
    page += kStyle;
    page += "\n</style>\n</head>\n<body>\n<div class=\"card\">\n<div class=\"banner\">\n"
            "<h1>VESK! &middot; Larkmoor Zerazori</h1>\n";
    page += "<p>" + Escape(subtitle) + "</p>\n</div>\n<div class=\"content\">\n";
    page += body;
    page += "\n</div>\n</div>\n</body>\n</html>\n";
    return page;
}

std::string CHtml::ErrorBox(std::span<const std::string> messages)
{
    if (messages.empty())
        return {};
    std::string box = "<div class=\"errors\" role=\"alert\"><strong>Please check the form:</strong>"
                      "<ul>";
    for (const std::string& message : messages)
        box += "<li>" + Escape(message) + "</li>";
    box += "</ul></div>\n";
    return box;
}

} // namespace vesk::service
