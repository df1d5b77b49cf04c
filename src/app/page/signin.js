// The end of the sign-in's redirect: the authorization page sends the browser here with the
// answer in the query. The game's page opened this window; the answer goes back to it (same
// origin only) and the window closes. The game checks the answer's state itself.
(function () {
  'use strict';
  var query = {};
  new URLSearchParams(location.search).forEach(function (value, key) { query[key] = value; });
  var note = document.getElementById('note');
  if (window.opener && !window.opener.closed) {
    window.opener.postMessage({ hexspinSignIn: query }, location.origin);
    window.close();
    note.textContent = 'You can close this window and go back to hexspin.';
  } else {
    note.textContent = 'This sign-in has no game waiting for it. Open hexspin and sign in again.';
  }
})();
