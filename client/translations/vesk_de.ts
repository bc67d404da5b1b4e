<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CClientStrings</name>
    <message>
        <source>VESK! - Live Updates From Larkmoor Web</source>
        <translation>VESK! - Live-Meldungen von Larkmoor Web</translation>
    </message>
    <message>
        <source>Copyright © Larkmoor Zerazori. All rights reserved.</source>
        <translation>Copyright © Larkmoor Zerazori. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Not registered</source>
        <translation>Nicht registriert</translation>
    </message>
    <message>
        <source>Requesting Registration form</source>
        <translation>Registrierungsformular wird abgerufen</translation>
    </message>
    <message>
        <source>Registering</source>
        <translation>Registrierung läuft</translation>
    </message>
    <message>
        <source>Checking for headlines</source>
        <translation>Suche nach neuen Meldungen</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>Registrierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Unable to connect to Larkmoor Web</source>
        <translation>Keine Verbindung zu Larkmoor Web</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>New headlines have arrived</source>
        <translation>Neue Meldungen sind eingetroffen</translation>
    </message>
    <message>
        <source>An error has occurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Communication Error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Link to Update Registration</source>
        <translation>Registrierungsdaten ändern</translation>
    </message>
    <message>
        <source>Link to About Menu</source>
        <translation>Informationen über VESK!</translation>
    </message>
    <message>
        <source>Link to Help Information</source>
        <translation>Hilfe zu VESK!</translation>
    </message>
    <message>
        <source>Browse to Larkmoor Web</source>
        <translation>Zu Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Reserve Flight @ Larkmoor Web</source>
        <translation>Flug bei Larkmoor Web buchen</translation>
    </message>
    <message>
        <source>Browse to Reserve Car @ Larkmoor Web</source>
        <translation>Mietwagen bei Larkmoor Web buchen</translation>
    </message>
    <message>
        <source>Browse to Reserve Hotel @ Larkmoor Web</source>
        <translation>Hotel bei Larkmoor Web buchen</translation>
    </message>
    <message>
        <source>Browse to Reserve Cruise @ Larkmoor Web</source>
        <translation>Kreuzfahrt bei Larkmoor Web buchen</translation>
    </message>
    <message>
        <source>Browse to Web Check-In @ Larkmoor Web</source>
        <translation>Online-Check-in bei Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Flight Tracker @ Larkmoor Web</source>
        <translation>Flugstatus bei Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Text Alerts @ Larkmoor Web</source>
        <translation>SMS-Benachrichtigungen bei Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Flyer Club @ Larkmoor Web</source>
        <translation>Flyer Club bei Larkmoor Web</translation>
    </message>
    <message>
        <source>Tell A Friend</source>
        <translation>Weiterempfehlen</translation>
    </message>
    <message>
        <source>VESK!</source>
        <translation>VESK!</translation>
    </message>
    <message>
        <source>Live updates from Larkmoor Web in the notification area.</source>
        <translation>Live-Meldungen von Larkmoor Web im Benachrichtigungsbereich.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Zeigt diese Hilfe an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Zeigt die Version an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Starts in the notification area without showing the window (as at login).</source>
        <translation>Startet im Benachrichtigungsbereich, ohne das Fenster zu zeigen (wie bei der Anmeldung).</translation>
    </message>
    <message>
        <source>Start VESK! when I log in</source>
        <translation>VESK! beim Anmelden starten</translation>
    </message>
    <message>
        <source>&amp;Start VESK! when I log in</source>
        <translation>VESK! beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>VESK! Preferences</source>
        <translation>VESK!-Einstellungen</translation>
    </message>
    <message>
        <source>Sign up for VESK! headlines</source>
        <translation>Für VESK!-Meldungen registrieren</translation>
    </message>
    <message>
        <source>Open VESK! to fill in the sign-up form.</source>
        <translation>Öffnen Sie VESK!, um das Registrierungsformular auszufüllen.</translation>
    </message>
    <message>
        <source>VESK! keeps running in the notification area</source>
        <translation>VESK! läuft im Benachrichtigungsbereich weiter</translation>
    </message>
    <message>
        <source>Its icon opens the window again; Exit in its menu ends it.</source>
        <translation>Das Symbol öffnet das Fenster wieder; „Beenden“ in seinem Menü beendet VESK!.</translation>
    </message>
    <message>
        <source>Open VESK!</source>
        <translation>VESK! öffnen</translation>
    </message>
    <message>
        <source>The login start could not be changed.</source>
        <translation>Der Start beim Anmelden konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>Shows the program in this language (en, de or fr) instead of the desktop&apos;s.</source>
        <translation>Zeigt das Programm in dieser Sprache (en, de oder fr) statt in der des Desktops.</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
</context>
<context>
    <name>CNotificationBody</name>
    <message numerus="yes">
        <source>And %Ln more.</source>
        <translation>
            <numerusform>Und %Ln weitere.</numerusform>
            <numerusform>Und %Ln weitere.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ControlLabel</name>
    <message>
        <source>Update Registration</source>
        <translation>Registrierung ändern</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Headlines</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>VESK!</source>
        <translation>VESK!</translation>
    </message>
    <message>
        <source>Larkmoor Web</source>
        <translation>Larkmoor Web</translation>
    </message>
    <message>
        <source>Reserve Flight</source>
        <translation>Flug buchen</translation>
    </message>
    <message>
        <source>Reserve Car</source>
        <translation>Mietwagen buchen</translation>
    </message>
    <message>
        <source>Reserve Hotel</source>
        <translation>Hotel buchen</translation>
    </message>
    <message>
        <source>Reserve Cruise</source>
        <translation>Kreuzfahrt buchen</translation>
    </message>
    <message>
        <source>Web Check-In</source>
        <translation>Online-Check-in</translation>
    </message>
    <message>
        <source>Flight Tracker</source>
        <translation>Flugstatus</translation>
    </message>
    <message>
        <source>Text Alerts</source>
        <translation>SMS-Benachrichtigungen</translation>
    </message>
    <message>
        <source>Flyer Club</source>
        <translation>Flyer Club</translation>
    </message>
    <message>
        <source>Tell A Friend</source>
        <translation>Weiterempfehlen</translation>
    </message>
</context>
<context>
    <name>vesk::client::CAboutWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About VESK!</source>
        <translation>Über VESK!</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
</context>
<context>
    <name>vesk::client::CApplication</name>
    <message>
        <source>Unrecoverable error: Unable to load VESK! configuration files.</source>
        <translation>Schwerwiegender Fehler: Die Konfigurationsdateien von VESK! können nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CHeadlineHTMLControl</name>
    <message>
        <source>Error navigating html control.</source>
        <translation>Die Seite konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CMainWindow</name>
    <message>
        <source>Critical VESK! GUI components failed to initialize. Program shutting down.</source>
        <translation>Wichtige Bestandteile der VESK!-Oberfläche konnten nicht gestartet werden. Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>VESK! engine failed to initialize properly. Program shutting down.</source>
        <translation>Der Kern von VESK! konnte nicht richtig gestartet werden. Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>Error opening Vesk! help window.</source>
        <translation>Die Hilfe von VESK! konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error saving &apos;audible notification&apos; perference.</source>
        <translation>Die Einstellung „Tonsignal“ konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Error waking agent thread.</source>
        <translation>Die Abfrage konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Error shutting down.</source>
        <translation>Fehler beim Beenden.</translation>
    </message>
    <message>
        <source>Some saved settings were damaged and have been reset; see the log.</source>
        <translation>Einige gespeicherte Einstellungen waren beschädigt und wurden zurückgesetzt; Einzelheiten stehen im Protokoll.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CProxySettingsDlg</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Use proxy server for this connection</source>
        <translation>Für diese Verbindung einen Proxyserver verwenden</translation>
    </message>
    <message>
        <source>Optional UserID and Password</source>
        <translation>Benutzerkennung und Passwort (optional)</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>User ID:</source>
        <translation>Benutzerkennung:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>The proxy settings could not be saved (see the log); they apply until the program ends.</source>
        <translation>Die Proxy-Einstellungen konnten nicht gespeichert werden (siehe Protokoll); sie gelten bis zum Beenden des Programms.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CTaskbarNotificationMenu</name>
    <message>
        <source>Reserve &amp;Flight</source>
        <translation>&amp;Flug buchen</translation>
    </message>
    <message>
        <source>Reserve &amp;Car</source>
        <translation>&amp;Mietwagen buchen</translation>
    </message>
    <message>
        <source>Reserve &amp;Hotel</source>
        <translation>&amp;Hotel buchen</translation>
    </message>
    <message>
        <source>Reserve C&amp;ruise</source>
        <translation>&amp;Kreuzfahrt buchen</translation>
    </message>
    <message>
        <source>Web Check-&amp;In</source>
        <translation>Online-&amp;Check-in</translation>
    </message>
    <message>
        <source>Flight &amp;Tracker</source>
        <translation>Flug&amp;status</translation>
    </message>
    <message>
        <source>Text &amp;Alerts</source>
        <translation>SMS-&amp;Benachrichtigungen</translation>
    </message>
    <message>
        <source>&amp;Larkmoor Web</source>
        <translation>&amp;Larkmoor Web</translation>
    </message>
    <message>
        <source>Flyer Clu&amp;b</source>
        <translation>Flyer Cl&amp;ub</translation>
    </message>
    <message>
        <source>T&amp;ell A Friend</source>
        <translation>&amp;Weiterempfehlen</translation>
    </message>
    <message>
        <source>Enable Audio &amp;Notification</source>
        <translation>&amp;Tonsignal bei neuen Meldungen</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Jetzt verbinden</translation>
    </message>
    <message>
        <source>Proxy Server Settings...</source>
        <translation>Proxy-Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Open VESK!</source>
        <translation>VESK! &amp;öffnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Beende&amp;n</translation>
    </message>
</context>
</TS>
