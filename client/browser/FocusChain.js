// Runs in the program's own world beside the page: Tab past the page's last
// focusable element, or Shift+Tab before its first, hands the keyboard back
// to the window around the view; veskFocus('first' | 'last') puts it on the
// first or last element when Tab or Shift+Tab brings it into the view.
(function () {
    'use strict';
    if (window !== window.top)
        return;
    const selector = 'a[href], area[href], input:not([type="hidden"]), select, textarea, ' +
        'button, iframe, summary, [tabindex], [contenteditable=""], [contenteditable="true"]';

    // In the order Tab visits them: positive tab indexes first, ascending,
    // then the rest as they stand in the document.
    function focusables() {
        const list = Array.from(document.querySelectorAll(selector)).filter(function (e) {
            return !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0 &&
                getComputedStyle(e).visibility !== 'hidden';
        });
        const ranked = list.map(function (e, i) { return [e.tabIndex > 0 ? e.tabIndex : Infinity, i, e]; });
        ranked.sort(function (a, b) { return a[0] - b[0] || a[1] - b[1]; });
        return ranked.map(function (r) { return r[2]; });
    }

    window.veskFocus = function (where) {
        const list = focusables();
        if (list.length === 0)
            return;
        list[where === 'last' ? list.length - 1 : 0].focus();
    };

    document.addEventListener('keydown', function (event) {
        if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey)
            return;
        const list = focusables();
        const at = list.indexOf(document.activeElement);
        const leave = event.shiftKey ? at <= 0 : at === list.length - 1 || list.length === 0;
        if (!leave)
            return;
        event.preventDefault();
        event.stopPropagation();
        const next = !event.shiftKey;
        // The element lets go of the focus, so that a screen reader hears
        // it taken again when Tab brings the keyboard back.
        if (document.activeElement && document.activeElement !== document.body)
            document.activeElement.blur();
        veskBridge(function (bridge) { bridge.focusLeft(next); });
    }, true);
})();
