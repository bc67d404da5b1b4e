// Runs in the program's own world once the document is parsed. Pages
// stretch an image to the height of its table cell with "height: 100%" on
// both; a cell's height comes from its row, which percentages inside it do
// not see here, so such an image would keep its own height and leave the
// rest of the cell blank (the featured box's side edges). Placing the image
// over the whole cell gives it the row's height.
(function () {
    'use strict';
    const style = document.createElement('style');
    style.textContent =
        'td[style*="height:100%"], td[style*="height: 100%"] { position: relative; }\n' +
        'td[style*="height:100%"] > img[style*="height: 100%"],' +
        ' td[style*="height: 100%"] > img[style*="height: 100%"],' +
        ' td[style*="height:100%"] > img[style*="height:100%"],' +
        ' td[style*="height: 100%"] > img[style*="height:100%"]' +
        ' { position: absolute; top: 0; left: 0; }\n';
    (document.head || document.documentElement).appendChild(style);
})();
