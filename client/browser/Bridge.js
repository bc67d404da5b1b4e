// Runs first in the program's own world beside the page: opens the web
// channel once and hands its "vesk" object to the scripts that follow
// (a second channel on the same transport would take the first one's
// messages).
(function () {
    'use strict';
    let bridge = null;
    const waiting = [];
    window.veskBridge = function (use) {
        if (bridge)
            use(bridge);
        else
            waiting.push(use);
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.vesk;
        waiting.splice(0).forEach(function (use) { use(bridge); });
    });
})();
