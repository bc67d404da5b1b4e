// Runs in the program's own world once the document is parsed. Each image
// the page takes from the images folder is offered its double-resolution
// file ("name@2x.gif" beside "name.gif") as the source for a screen of 2x,
// so that above 1x it is drawn sharp at the size its 1x file gives it. An
// image whose 2x file cannot be had goes back to its 1x file alone.
(function () {
    'use strict';
    const page = new URL(document.baseURI);
    for (const image of document.images) {
        const source = image.getAttribute('src');
        if (!source || image.hasAttribute('srcset'))
            continue;
        let url;
        try {
            url = new URL(source, page);
        } catch (e) {
            continue;
        }
        const dot = url.pathname.lastIndexOf('.');
        if (url.protocol !== page.protocol || url.host !== page.host || dot < 0 ||
            url.pathname.lastIndexOf('/') > dot || url.search || url.hash)
            continue;
        url.pathname = url.pathname.slice(0, dot) + '@2x' + url.pathname.slice(dot);
        image.addEventListener('error', () => image.removeAttribute('srcset'), {once: true});
        image.srcset = url.href + ' 2x';
    }
})();
