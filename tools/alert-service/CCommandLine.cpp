#include "alert-service/CCommandLine.h"

#include "alert-service/CFault.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace vesk::service
{
namespace
{
const std::set<std::string> kCommands = {"push",     "fault",     "faults",        "reset",
                                         "requests", "headlines", "registrations", "audit",
                                         "withdraw", "published"};

int PortNumber(const std::string& text)
{
    size_t used = 0;
    int port = -1;
    try
    {
        port = std::stoi(text, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (used != text.size() || port < 0 || port > 65535)
        throw std::invalid_argument("--port needs a number from 0 to 65535, not \"" + text + "\"");
    return port;
}

std::string ReadPortFile(const std::string& path)
{
    std::ifstream in(path);
    std::string port;
    if (!(in >> port))
        throw std::invalid_argument(path + ": no port number in it");
    PortNumber(port);
    return "https://127.0.0.1:" + port;
}

class CArguments
{
public:
    explicit CArguments(const std::vector<std::string>& list) : m_list(list) {}

    bool Done() const { return m_next >= m_list.size(); }
    const std::string& Next() { return m_list[m_next++]; }
    const std::string& ValueOf(const std::string& option)
    {
        if (Done())
            throw std::invalid_argument(option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& m_list;
    size_t m_next = 0;
};

// "N/SECONDS", or "0" for no limit.
void ReadRateLimit(const std::string& text, CServiceOptions& o)
{
    const size_t slash = text.find('/');
    try
    {
        size_t used = 0;
        const unsigned long limit = std::stoul(text.substr(0, slash), &used);
        if (used != (slash == std::string::npos ? text.size() : slash) || limit > 1'000'000)
            throw std::invalid_argument(text);
        long long window = 60;
        if (slash != std::string::npos)
        {
            window = std::stoll(text.substr(slash + 1), &used);
            if (used != text.size() - slash - 1 || window < 1 || window > 86400)
                throw std::invalid_argument(text);
        }
        o.rateLimit = static_cast<unsigned>(limit);
        o.rateWindow = static_cast<std::time_t>(window);
    }
    catch (const std::exception&)
    {
        throw std::invalid_argument("--rate-limit needs N/SECONDS (or 0), not \"" + text + "\"");
    }
}

bool ReadServeOption(const std::string& option, CArguments& args, CCommandLine& line)
{
    CServiceOptions& o = line.options;
    if (option == "--port")
        line.port = PortNumber(args.ValueOf(option));
    else if (option == "--port-file")
        line.portFile = args.ValueOf(option);
    else if (option == "--cert")
        o.certificatePath = args.ValueOf(option);
    else if (option == "--key")
        o.keyPath = args.ValueOf(option);
    else if (option == "--write-ca")
        o.writeCaPath = args.ValueOf(option);
    else if (option == "--catalogue")
        o.cataloguePath = args.ValueOf(option);
    else if (option == "--no-catalogue")
        o.cataloguePath.clear();
    else if (option == "--state")
        o.statePath = args.ValueOf(option);
    else if (option == "--listen")
        o.listenAddress = args.ValueOf(option);
    else if (option == "--plain")
        o.plain = true;
    else if (option == "--rate-limit")
        ReadRateLimit(args.ValueOf(option), o);
    else if (option == "--database")
        o.database = args.ValueOf(option);
    else if (option == "--schema")
        o.databaseSchema = args.ValueOf(option);
    else if (option == "--admin-credentials")
        o.adminCredentialsPath = args.ValueOf(option);
    else if (option == "--fault")
    {
        o.faults.push_back(args.ValueOf(option));
        CFault::Parse(o.faults.back());
    }
    else
        return false;
    return true;
}

CCommandLine ParseServe(CArguments& args)
{
    CCommandLine line;
    line.options.cataloguePath = CCommandLine::DefaultCatalogue();
    while (!args.Done())
    {
        const std::string& option = args.Next();
        if (option == "--help" || option == "-h")
            line.mode = CCommandLine::EMode::Help;
        else if (!ReadServeOption(option, args, line))
            throw std::invalid_argument("unknown option \"" + option + "\"");
    }
    if (!line.options.keyPath.empty() && line.options.certificatePath.empty())
        throw std::invalid_argument("--key needs --cert");
    return line;
}

CCommandLine ParseAdmin(CArguments& args)
{
    CCommandLine line;
    line.mode = CCommandLine::EMode::Admin;
    std::vector<std::string> words;
    while (!args.Done())
    {
        const std::string& word = args.Next();
        if (word == "--url")
            line.url = args.ValueOf(word);
        else if (word == "--port-file")
            line.url = ReadPortFile(args.ValueOf(word));
        else if (word == "--ca")
            line.caPath = args.ValueOf(word);
        else if (word == "--credentials")
            line.credentialsPath = args.ValueOf(word);
        else if (word.rfind("--", 0) == 0)
            throw std::invalid_argument("unknown admin option \"" + word + "\"");
        else
            words.push_back(word);
    }
    if (line.url.empty())
        throw std::invalid_argument("admin needs --url or --port-file");
    if (words.empty() || words.size() > 2 || kCommands.count(words[0]) == 0)
        throw std::invalid_argument(
            "admin needs one command: push, fault, faults, reset, "
            "requests, headlines, registrations, audit, withdraw or published");
    line.command = words[0];
    line.argument = words.size() == 2 ? words[1] : "";
    if ((line.command == "push" || line.command == "fault" || line.command == "withdraw") &&
        line.argument.empty())
        throw std::invalid_argument(line.command + " needs an argument");
    if (line.command == "fault")
        CFault::Parse(line.argument);
    return line;
}

CCommandLine ParseMigrate(CArguments& args)
{
    CCommandLine line;
    line.mode = CCommandLine::EMode::Migrate;
    while (!args.Done())
    {
        const std::string& option = args.Next();
        if (option == "--database")
            line.options.database = args.ValueOf(option);
        else if (option == "--schema")
            line.options.databaseSchema = args.ValueOf(option);
        else if (option == "--state")
            line.options.statePath = args.ValueOf(option);
        else
            throw std::invalid_argument("unknown migrate option \"" + option + "\"");
    }
    return line;
}
} // namespace

CCommandLine CCommandLine::Parse(const std::vector<std::string>& arguments)
{
    CArguments args(arguments);
    if (!arguments.empty() && arguments.front() == "migrate")
    {
        args.Next();
        return ParseMigrate(args);
    }
    if (!arguments.empty() && arguments.front() == "admin")
    {
        args.Next();
        return ParseAdmin(args);
    }
    return ParseServe(args);
}

std::string CCommandLine::DefaultCatalogue()
{
    const std::string path = VESK_ALERT_SERVICE_DEMO_CATALOGUE;
    std::error_code ignored;
    return std::filesystem::exists(path, ignored) ? path : std::string();
}

std::string CCommandLine::Usage()
{
    return "usage: vesk-alert-service [options]\n"
           "  --port N           port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --port-file PATH   write the chosen port to PATH\n"
           "  --listen ADDRESS   address to listen on (default 127.0.0.1)\n"
           "  --plain            plain HTTP on a loopback address, behind a TLS front\n"
           "  --rate-limit N/S   requests per installation in S seconds (default 60/60; 0: off)\n"
           "  --admin-credentials FILE  NAME:TOKEN lines (owner-only) the administration\n"
           "                     interface asks for; without it, only a TLS service on\n"
           "                     loopback serves administration (tests, the demo)\n"
           "  --cert PEM         certificate to serve (default: generate a self-signed one)\n"
           "  --key PEM          its private key (default: read from the --cert file)\n"
           "  --write-ca PATH    write the certificate PEM for clients to trust\n"
           "  --catalogue PATH   headline catalogue (default: the demo catalogue)\n"
           "  --no-catalogue     serve no catalogue headlines\n"
           "  --state PATH       keep registrations in this SQLite file\n"
           "  --database ADDR    sqlite:PATH or postgresql://... (libpq URI or "
           "postgresql:KEY=VALUE)\n"
           "  --schema NAME      PostgreSQL schema to keep the tables in\n"
           "  --fault SPEC       inject a fault, e.g. \"mode=maintenance&action=getMessages\"\n"
           "                     (repeatable)\n"
           "       vesk-alert-service admin (--url URL | --port-file PATH) [--ca PEM]\n"
           "                     [--credentials FILE] COMMAND [ARG]\n"
           "  push FILE|-        add the headlines of a catalogue text, live\n"
           "  fault SPEC         inject a fault;  faults  lists them\n"
           "  reset [all]        clear faults and the request log (all: also pushed\n"
           "                     headlines and registrations)\n"
           "  requests [values]  the request log\n"
           "  headlines [ID]     today's schedule (of one installation)\n"
           "  registrations      the enrolled installations\n"
           "  audit              the administration actions, newest first\n"
           "  published          the published headlines;  withdraw ID  takes one back\n"
           "       vesk-alert-service migrate [--database ADDR | --state PATH] [--schema NAME]\n"
           "                     bring the database's schema up to date\n";
}

} // namespace vesk::service
