#pragma once

#include <QString>

namespace vesk::client
{

// The user's switch for starting VESK! with the desktop session. The
// installation puts the entry vesk-autostart.desktop into the system's
// autostart folder; switching off writes the user's own entry of that name
// with Hidden=true (the desktop's way to mask it), switching on removes the
// user's entry again. Where no system entry exists (a program run from its
// build or unpacked elsewhere) switching on writes a full entry for this
// program instead.
class CAutostart
{
public:
    static QString EntryName() { return QStringLiteral("vesk-autostart.desktop"); }
    // $XDG_CONFIG_HOME/autostart/vesk-autostart.desktop, ~/.config when unset.
    static QString UserEntry();
    // The system's entry of that name in $XDG_CONFIG_DIRS (/etc/xdg when
    // unset); empty when there is none.
    static QString SystemEntry();

    // Whether the session starts VESK!: the user's entry decides when it
    // exists, the system's otherwise.
    static bool IsEnabled();
    // False when the user's entry could not be written or removed.
    static bool SetEnabled(bool enabled);

private:
    static bool IsHidden(const QString& entry);
    static bool WriteUserEntry(const QString& text);
};

} // namespace vesk::client
