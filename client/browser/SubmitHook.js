// Runs in the page's own world: a script's form.submit() fires no submit
// event, so announce it to the capture script before the form goes.
(function () {
    'use strict';
    const submit = HTMLFormElement.prototype.submit;
    HTMLFormElement.prototype.submit = function () {
        this.dispatchEvent(new CustomEvent('vesk-form-submit', { bubbles: true }));
        return submit.call(this);
    };
})();
