// The on-screen keys: each element with data-key holds that key while a
// pointer (touch, pen or mouse) presses it, several keys and pointers at
// once. Pressing one never takes the focus: the canvas's blur releases every
// held key, so a control that took the focus would drop its own key.
// press(virtualKey, down) feeds the program's key state. A click that no
// pointer made (element.click(), a screen reader's activation) is one step:
// the key held until waitPresents(count, then) says that two frames have
// been presented, so that one whole frame sees it down.
function peltoControls(root, press, waitPresents) {
  var kVirtualKeys = { left: 0x25, up: 0x26, right: 0x27, down: 0x28, a: 0x41, z: 0x5a,
                       space: 0x20, escape: 0x1b };
  var heldBy = {};  // pointerId -> the element it holds
  var holders = new Map();  // element -> how many pointers hold it

  function hold(element, pointer) {
    heldBy[pointer] = element;
    var count = (holders.get(element) || 0) + 1;
    holders.set(element, count);
    if (count === 1) {
      element.classList.add('held');
      element.setAttribute('aria-pressed', 'true');
      press(kVirtualKeys[element.dataset.key], true);
    }
  }
  function release(pointer) {
    var element = heldBy[pointer];
    if (!element) return;
    delete heldBy[pointer];
    var count = holders.get(element) - 1;
    holders.set(element, count);
    if (count === 0) {
      element.classList.remove('held');
      element.setAttribute('aria-pressed', 'false');
      press(kVirtualKeys[element.dataset.key], false);
    }
  }

  root.querySelectorAll('[data-key]').forEach(function (element) {
    element.addEventListener('pointerdown', function (event) {
      event.preventDefault();  // no focus change, no mouse events after it
      if (heldBy[event.pointerId]) return;
      try {
        element.setPointerCapture(event.pointerId);  // its release comes here, wherever it is
      } catch (e) {
        return;  // the pointer is gone already
      }
      hold(element, event.pointerId);
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      element.addEventListener(type, function (event) { release(event.pointerId); });
    });
    // A mouse press on a button would focus it even so; a long touch would
    // open the context menu.
    element.addEventListener('mousedown', function (event) { event.preventDefault(); });
    element.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    var clicks = 0;
    element.addEventListener('click', function (event) {
      if (event.detail !== 0 || holders.get(element) > 0) return;  // a pointer's, or held
      var pointer = 'click-' + element.dataset.key + '-' + ++clicks;
      hold(element, pointer);
      waitPresents(2, function () { release(pointer); });
    });
  });

  // Lets go of everything (the run ended).
  return function releaseAll() {
    Object.keys(heldBy).forEach(function (pointer) { release(pointer); });
  };
}
