<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CClientStrings</name>
    <message>
        <source>VESK! - Live Updates From Larkmoor Web</source>
        <translation>VESK! - Les actualités de Larkmoor Web en direct</translation>
    </message>
    <message>
        <source>Copyright © Larkmoor Zerazori. All rights reserved.</source>
        <translation>Copyright © Larkmoor Zerazori. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Not registered</source>
        <translation>Non inscrit</translation>
    </message>
    <message>
        <source>Requesting Registration form</source>
        <translation>Demande du formulaire d’inscription</translation>
    </message>
    <message>
        <source>Registering</source>
        <translation>Inscription en cours</translation>
    </message>
    <message>
        <source>Checking for headlines</source>
        <translation>Recherche de nouvelles actualités</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>Échec de l’inscription</translation>
    </message>
    <message>
        <source>Unable to connect to Larkmoor Web</source>
        <translation>Connexion à Larkmoor Web impossible</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>New headlines have arrived</source>
        <translation>De nouvelles actualités sont arrivées</translation>
    </message>
    <message>
        <source>An error has occurred</source>
        <translation>Une erreur s’est produite</translation>
    </message>
    <message>
        <source>Communication Error</source>
        <translation>Erreur de communication</translation>
    </message>
    <message>
        <source>Link to Update Registration</source>
        <translation>Modifier votre inscription</translation>
    </message>
    <message>
        <source>Link to About Menu</source>
        <translation>À propos de VESK!</translation>
    </message>
    <message>
        <source>Link to Help Information</source>
        <translation>Aide de VESK!</translation>
    </message>
    <message>
        <source>Browse to Larkmoor Web</source>
        <translation>Aller sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Reserve Flight @ Larkmoor Web</source>
        <translation>Réserver un vol sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Reserve Car @ Larkmoor Web</source>
        <translation>Louer une voiture sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Reserve Hotel @ Larkmoor Web</source>
        <translation>Réserver un hôtel sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Reserve Cruise @ Larkmoor Web</source>
        <translation>Réserver une croisière sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Web Check-In @ Larkmoor Web</source>
        <translation>Enregistrement en ligne sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Flight Tracker @ Larkmoor Web</source>
        <translation>Suivi des vols sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Text Alerts @ Larkmoor Web</source>
        <translation>Alertes SMS sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Browse to Flyer Club @ Larkmoor Web</source>
        <translation>Flyer Club sur Larkmoor Web</translation>
    </message>
    <message>
        <source>Tell A Friend</source>
        <translation>Recommander à un ami</translation>
    </message>
    <message>
        <source>VESK!</source>
        <translation>VESK!</translation>
    </message>
    <message>
        <source>Live updates from Larkmoor Web in the notification area.</source>
        <translation>Les actualités de Larkmoor Web en direct dans la zone de notification.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Starts in the notification area without showing the window (as at login).</source>
        <translation>Démarre dans la zone de notification sans afficher la fenêtre (comme à l’ouverture de session).</translation>
    </message>
    <message>
        <source>Start VESK! when I log in</source>
        <translation>Démarrer VESK! à l’ouverture de session</translation>
    </message>
    <message>
        <source>&amp;Start VESK! when I log in</source>
        <translation>&amp;Démarrer VESK! à l’ouverture de session</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>VESK! Preferences</source>
        <translation>Préférences de VESK!</translation>
    </message>
    <message>
        <source>Sign up for VESK! headlines</source>
        <translation>Inscrivez-vous aux actualités VESK!</translation>
    </message>
    <message>
        <source>Open VESK! to fill in the sign-up form.</source>
        <translation>Ouvrez VESK! pour remplir le formulaire d’inscription.</translation>
    </message>
    <message>
        <source>VESK! keeps running in the notification area</source>
        <translation>VESK! reste actif dans la zone de notification</translation>
    </message>
    <message>
        <source>Its icon opens the window again; Exit in its menu ends it.</source>
        <translation>Son icône rouvre la fenêtre&#xa0;; «&#xa0;Quitter&#xa0;» dans son menu ferme VESK!.</translation>
    </message>
    <message>
        <source>Open VESK!</source>
        <translation>Ouvrir VESK!</translation>
    </message>
    <message>
        <source>The login start could not be changed.</source>
        <translation>Le démarrage à l’ouverture de session n’a pas pu être modifié.</translation>
    </message>
    <message>
        <source>Shows the program in this language (en, de or fr) instead of the desktop&apos;s.</source>
        <translation>Affiche le programme dans cette langue (en, de ou fr) au lieu de celle du bureau.</translation>
    </message>
    <message>
        <source>language</source>
        <translation>langue</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>CNotificationBody</name>
    <message numerus="yes">
        <source>And %Ln more.</source>
        <translation>
            <numerusform>Et %Ln autre.</numerusform>
            <numerusform>Et %Ln autres.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ControlLabel</name>
    <message>
        <source>Update Registration</source>
        <translation>Modifier l’inscription</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Headlines</source>
        <translation>Actualités</translation>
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
        <translation>Réserver un vol</translation>
    </message>
    <message>
        <source>Reserve Car</source>
        <translation>Louer une voiture</translation>
    </message>
    <message>
        <source>Reserve Hotel</source>
        <translation>Réserver un hôtel</translation>
    </message>
    <message>
        <source>Reserve Cruise</source>
        <translation>Réserver une croisière</translation>
    </message>
    <message>
        <source>Web Check-In</source>
        <translation>Enregistrement en ligne</translation>
    </message>
    <message>
        <source>Flight Tracker</source>
        <translation>Suivi des vols</translation>
    </message>
    <message>
        <source>Text Alerts</source>
        <translation>Alertes SMS</translation>
    </message>
    <message>
        <source>Flyer Club</source>
        <translation>Flyer Club</translation>
    </message>
    <message>
        <source>Tell A Friend</source>
        <translation>Recommander</translation>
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
        <translation>À propos de VESK!</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>vesk::client::CApplication</name>
    <message>
        <source>Unrecoverable error: Unable to load VESK! configuration files.</source>
        <translation>Erreur irrécupérable&#xa0;: impossible de charger les fichiers de configuration de VESK!.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CHeadlineHTMLControl</name>
    <message>
        <source>Error navigating html control.</source>
        <translation>Impossible d’ouvrir la page.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CMainWindow</name>
    <message>
        <source>Critical VESK! GUI components failed to initialize. Program shutting down.</source>
        <translation>Des composants essentiels de l’interface de VESK! n’ont pas pu démarrer. Le programme va se fermer.</translation>
    </message>
    <message>
        <source>VESK! engine failed to initialize properly. Program shutting down.</source>
        <translation>Le moteur de VESK! n’a pas pu démarrer correctement. Le programme va se fermer.</translation>
    </message>
    <message>
        <source>Error opening Vesk! help window.</source>
        <translation>Impossible d’ouvrir l’aide de VESK!.</translation>
    </message>
    <message>
        <source>Error saving &apos;audible notification&apos; perference.</source>
        <translation>Impossible d’enregistrer le réglage «&#xa0;alerte sonore&#xa0;».</translation>
    </message>
    <message>
        <source>Error waking agent thread.</source>
        <translation>Impossible de lancer la connexion.</translation>
    </message>
    <message>
        <source>Error shutting down.</source>
        <translation>Erreur lors de la fermeture.</translation>
    </message>
    <message>
        <source>Some saved settings were damaged and have been reset; see the log.</source>
        <translation>Certains réglages enregistrés étaient endommagés et ont été réinitialisés ; les détails figurent dans le journal.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CProxySettingsDlg</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Paramètres du proxy</translation>
    </message>
    <message>
        <source>Use proxy server for this connection</source>
        <translation>Utiliser un serveur proxy pour cette connexion</translation>
    </message>
    <message>
        <source>Optional UserID and Password</source>
        <translation>Identifiant et mot de passe (facultatifs)</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse&#xa0;:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port&#xa0;:</translation>
    </message>
    <message>
        <source>User ID:</source>
        <translation>Identifiant&#xa0;:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>The proxy settings could not be saved (see the log); they apply until the program ends.</source>
        <translation>Les paramètres du proxy n’ont pas pu être enregistrés (voir le journal)&#xa0;; ils restent valables jusqu’à la fermeture du programme.</translation>
    </message>
</context>
<context>
    <name>vesk::client::CTaskbarNotificationMenu</name>
    <message>
        <source>Reserve &amp;Flight</source>
        <translation>Réserver un &amp;vol</translation>
    </message>
    <message>
        <source>Reserve &amp;Car</source>
        <translation>&amp;Louer une voiture</translation>
    </message>
    <message>
        <source>Reserve &amp;Hotel</source>
        <translation>Réserver un &amp;hôtel</translation>
    </message>
    <message>
        <source>Reserve C&amp;ruise</source>
        <translation>Réserver une &amp;croisière</translation>
    </message>
    <message>
        <source>Web Check-&amp;In</source>
        <translation>&amp;Enregistrement en ligne</translation>
    </message>
    <message>
        <source>Flight &amp;Tracker</source>
        <translation>&amp;Suivi des vols</translation>
    </message>
    <message>
        <source>Text &amp;Alerts</source>
        <translation>Alertes S&amp;MS</translation>
    </message>
    <message>
        <source>&amp;Larkmoor Web</source>
        <translation>Lar&amp;kmoor Web</translation>
    </message>
    <message>
        <source>Flyer Clu&amp;b</source>
        <translation>Flyer Clu&amp;b</translation>
    </message>
    <message>
        <source>T&amp;ell A Friend</source>
        <translation>Recommander à un &amp;ami</translation>
    </message>
    <message>
        <source>Enable Audio &amp;Notification</source>
        <translation>Activer l’alerte s&amp;onore</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Se connecter maintenant</translation>
    </message>
    <message>
        <source>Proxy Server Settings...</source>
        <translation>Paramètres du serveur proxy...</translation>
    </message>
    <message>
        <source>&amp;Open VESK!</source>
        <translation>O&amp;uvrir VESK!</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
</TS>
