// Runs in a world of its own beside the sign-up form: builds the body of a
// form that the user submits, as the browser encodes it
// (application/x-www-form-urlencoded, UTF-8), and hands target, method and
// body to the program through the web channel. Only the user's own
// submission counts: a trusted click on the form's submit button, or
// Return in one of its fields, just before a trusted submit event. A
// script's submit(), requestSubmit() or dispatched event hands nothing over.
(function () {
    'use strict';
    function send(action, method, body) {
        veskBridge(function (bridge) { bridge.formSubmitted(action, method, body); });
    }

    function crlf(text) {
        return String(text).replace(/\r\n|\r|\n/g, '\r\n');
    }

    const safe = new Set('*-._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    function encode(text) {
        let out = '';
        for (const byte of new TextEncoder().encode(text)) {
            const c = String.fromCharCode(byte);
            if (safe.has(c))
                out += c;
            else if (byte === 0x20)
                out += '+';
            else
                out += '%' + byte.toString(16).toUpperCase().padStart(2, '0');
        }
        return out;
    }

    function isButton(el) {
        const type = (el.type || '').toLowerCase();
        return el.localName === 'button' ||
            (el.localName === 'input' && ['submit', 'reset', 'button', 'image'].includes(type));
    }

    // The form's controls in tree order; an image button takes part only
    // as the submitter, and the form's list leaves image buttons out.
    function controlsOf(form, submitter) {
        const controls = Array.from(form.elements);
        if (submitter && submitter.localName === 'input' && submitter.type === 'image') {
            const at = controls.findIndex(function (c) {
                return submitter.compareDocumentPosition(c) & Node.DOCUMENT_POSITION_FOLLOWING;
            });
            controls.splice(at < 0 ? controls.length : at, 0, submitter);
        }
        return controls;
    }

    function addEntries(list, el, submitter) {
        const tag = el.localName;
        const type = (el.type || '').toLowerCase();
        if (el.closest('datalist') || el.matches(':disabled'))
            return;
        if (isButton(el) && el !== submitter)
            return;
        if (tag === 'object' || tag === 'output' || tag === 'fieldset')
            return;
        if (tag === 'input' && (type === 'checkbox' || type === 'radio') && !el.checked)
            return;
        if (tag === 'input' && type === 'image') {
            const prefix = el.name ? el.name + '.' : '';
            list.push([prefix + 'x', '0'], [prefix + 'y', '0']);
            return;
        }
        const name = el.getAttribute('name');
        if (!name)
            return;
        if (tag === 'select') {
            for (const option of el.options)
                if (option.selected && !option.disabled)
                    list.push([name, option.value]);
        } else if (tag === 'input' && (type === 'checkbox' || type === 'radio')) {
            list.push([name, el.hasAttribute('value') ? el.value : 'on']);
        } else if (tag === 'input' && type === 'file') {
            if (el.files.length === 0)
                list.push([name, '']);
            for (const file of el.files)
                list.push([name, file.name]);
        } else if (tag === 'input' && type === 'hidden' && name.toLowerCase() === '_charset_') {
            list.push([name, 'UTF-8']);
        } else {
            list.push([name, el.value]);
        }
        const dirname = el.getAttribute('dirname');
        if (dirname && (tag === 'textarea' || (tag === 'input' && ['text', 'search'].includes(type))))
            list.push([dirname, getComputedStyle(el).direction === 'rtl' ? 'rtl' : 'ltr']);
    }

    function bodyOf(form, submitter) {
        const list = [];
        for (const el of controlsOf(form, submitter))
            addEntries(list, el, submitter);
        return list.map(function (e) { return encode(crlf(e[0])) + '=' + encode(crlf(e[1])); })
            .join('&');
    }

    function capture(form, submitter) {
        const override = submitter && submitter !== form;
        const action = override && submitter.hasAttribute('formaction')
            ? submitter.getAttribute('formaction')
            : (form.getAttribute('action') || '');
        const method = override && submitter.hasAttribute('formmethod')
            ? submitter.formMethod : form.method;
        if (method === 'dialog')
            return;
        send(action, method, method === 'post' ? bodyOf(form, submitter) : '');
    }

    let lastAction = null;
    window.addEventListener('click', function (event) {
        if (event.isTrusted)
            lastAction = { target: event.target, key: false, time: performance.now() };
    }, true);
    window.addEventListener('keydown', function (event) {
        if (event.isTrusted && event.key === 'Enter')
            lastAction = { target: event.target, key: true, time: performance.now() };
    }, true);

    function byUser(event) {
        const action = lastAction;
        lastAction = null;
        if (!event.isTrusted || !action || performance.now() - action.time > 1000)
            return false;
        if (navigator.userActivation && !navigator.userActivation.isActive)
            return false;
        const form = event.target;
        if (action.key)
            return form instanceof HTMLFormElement && form.contains(action.target);
        const submitter = event.submitter;
        return !!submitter && (submitter === action.target || submitter.contains(action.target));
    }

    // The body is taken once the page's own handlers have seen the event;
    // a submission they cancel is not reported.
    let pending = null;
    window.addEventListener('submit', function (event) {
        const record = { event: event, done: false, byUser: byUser(event) };
        pending = record;
        setTimeout(function () {
            if (!record.done && !event.defaultPrevented) {
                record.done = true;
                if (record.byUser)
                    capture(event.target, event.submitter);
            }
        }, 0);
    }, true);
    window.addEventListener('submit', function (event) {
        if (pending && pending.event === event && !pending.done && !event.defaultPrevented) {
            pending.done = true;
            if (pending.byUser)
                capture(event.target, event.submitter);
        }
    }, false);
})();
