/*
 * Puts the look and the behaviour of the site's pages into two text files, held in the program as
 * raw string literals. The script is one function that looks up the elements of its page when it
 * starts and keeps a few shared variables: the search data, the cross-reference and the open
 * pop-up. The search, the jump between parts and the pop-up of uses do nothing where their element
 * or data is absent, so the index page and the source pages can load the same script. The
 * cross-reference is parsed before the first jump, which takes the number of lines per part from
 * it.
 */
#include "site/assets.hpp"

namespace quorix::site {

namespace {

// Colours are custom properties set on :root and replaced under the dark scheme, so a new colour
// needs a value in both blocks. A source line may set --d and --u: its guide background is --d
// times --u wide with a mark every --u, so 3 and 4ch give a width of 12ch and marks at 0, 4ch and
// 8ch, and the default --d of 0 paints none. The graph rules with :not([fill]) replace attributes
// that trimmed_drawing takes out, while the drawn function's box keeps its own fill. Graphs stand
// on white in both schemes, since their lines are dark.
constexpr const char* STYLE = R"CSS(:root {
  color-scheme: light dark;
  --bg: #ffffff; --fg: #1d1f21; --muted: #6a737d; --line: #e6e8eb; --link: #0b57d0;
  --bar: #f6f8fa; --dim: #9aa0a6; --guide: #d5d9de; --target: #fff3c4; --pp: #8a3ab9;
  --cm: #5f7a3a; --st: #a0522d; --call: #0b57d0; --def: #b3261e;
}
@media (prefers-color-scheme: dark) {
  :root {
    --bg: #16181b; --fg: #e3e5e8; --muted: #9aa0a6; --line: #2a2e33; --link: #8ab4f8;
    --bar: #1f2226; --dim: #6b7076; --guide: #33383e; --target: #3d3514; --pp: #d7a6f5;
    --cm: #9bbf7a; --st: #e3a77a; --call: #8ab4f8; --def: #f28b82;
  }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--bg); color: var(--fg); font: 15px/1.45 system-ui, sans-serif; }
a { color: var(--link); }
a:focus-visible, button:focus-visible, summary:focus-visible, input:focus-visible { outline: 2px solid var(--link); outline-offset: 1px; }
main { padding: 0 1.2rem 2rem; }
.bar { position: sticky; top: 0; z-index: 5; display: flex; gap: 1rem; align-items: center; padding: .5rem 1.2rem;
  background: var(--bar); border-bottom: 1px solid var(--line); }
.bar .home { font-weight: 700; text-decoration: none; }
.find { flex: 1; display: flex; gap: .5rem; align-items: center; }
.find input { flex: 1; max-width: 36rem; padding: .3rem .5rem; font: inherit; color: inherit; background: var(--bg);
  border: 1px solid var(--line); border-radius: 4px; }
.results { position: absolute; top: 100%; left: 1.2rem; right: 1.2rem; max-width: 48rem; max-height: 60vh; overflow: auto;
  background: var(--bg); border: 1px solid var(--line); box-shadow: 0 4px 16px rgba(0,0,0,.2); }
.results a { display: block; padding: .25rem .6rem; text-decoration: none; }
.results a:focus, .results a:hover { background: var(--target); }
.results .kind { color: var(--muted); font-size: .85em; margin-left: .5rem; }
h1 { font-size: 1.4rem; word-break: break-all; }
.meta, .hint { color: var(--muted); }
table { border-collapse: collapse; margin: .5rem 0 1.5rem; }
th, td { padding: .2rem .6rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
td:nth-child(n+2) { font-variant-numeric: tabular-nums; }
th button { font: inherit; font-weight: 700; color: inherit; background: none; border: 0; padding: 0; cursor: pointer; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
.tag { font-size: .75em; padding: 0 .35rem; border: 1px solid var(--muted); border-radius: 3px; color: var(--muted); }
.places dt { font-weight: 700; }
.comment { font-style: italic; }
.missing { color: var(--def); }
.graph { margin: 0; overflow: auto; }
.graph svg { max-width: 100%; height: auto; background: #ffffff; border-radius: 4px; }
.graph text { font-family: Helvetica, Arial, sans-serif; font-size: 11px; text-anchor: middle; }
.graph a > polygon:not([fill]) { fill: #f4f4f4; stroke: #000000; }
.graph path:not([fill]) { fill: none; stroke: #777777; }
.graph g > polygon:not([fill]) { fill: #777777; stroke: #777777; }
.parts { margin: .5rem 0; }
.src { font: 13px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; overflow-x: auto; }
.code { min-width: max-content; }
.l { display: block; white-space: pre; tab-size: 8;
  background-image: repeating-linear-gradient(to right, var(--guide) 0 1px, transparent 1px var(--u, 4ch));
  background-size: calc(var(--d, 0) * var(--u, 4ch)) 100%; background-position: calc(8ch + 1px) 0; background-repeat: no-repeat; }
.l:target { background-color: var(--target); }
.l > a:first-child { display: inline-block; width: 6ch; padding-right: 1ch; margin-right: 1ch; text-align: right; color: var(--muted);
  text-decoration: none; border-right: 1px solid var(--line); user-select: none; }
.x { color: var(--dim); opacity: .55; }
.x > a:first-child { color: var(--dim); }
.pp { color: var(--pp); }
.cm { color: var(--cm); }
.st { color: var(--st); }
a.c { color: var(--call); text-decoration: none; border-bottom: 1px dotted var(--call); }
a.def { color: var(--def); font-weight: 700; }
var { font-style: normal; cursor: pointer; }
var:hover, var.on { background: var(--target); }
.cond { color: var(--muted); font-style: italic; margin-left: 2ch; }
details.grp > summary { display: block; list-style: none; cursor: pointer; }
details.grp > summary::-webkit-details-marker { display: none; }
details.grp > summary .l > a:first-child::before { content: "\25BE"; float: left; color: var(--muted); }
details.grp:not([open]) > summary .l > a:first-child::before { content: "\25B8"; }
details.grp:not([open]) > summary { background: var(--bar); }
.cont { color: var(--muted); font-style: italic; padding-left: 8ch; }
.msgs { margin: .5rem 0; }
.uses-pop { position: absolute; z-index: 6; max-width: 40rem; max-height: 50vh; overflow: auto; padding: .4rem .6rem;
  background: var(--bg); color: var(--fg); border: 1px solid var(--line); box-shadow: 0 4px 16px rgba(0,0,0,.25);
  font: 13px/1.4 system-ui, sans-serif; white-space: normal; }
.uses-pop a { margin-right: .4rem; }
ul.tree { margin: .1rem 0; }
)CSS";

constexpr const char* SCRIPT = R"JS((function () {
  'use strict';
  var box = document.getElementById('q');
  var results = document.getElementById('results');

  // "/" puts the cursor in the search box.
  document.addEventListener('keydown', function (ev) {
    var t = ev.target;
    var typing = t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable);
    if (ev.key === '/' && !typing && box) { ev.preventDefault(); box.focus(); box.select(); }
    if (ev.key === 'Escape') { if (results) results.hidden = true; closePop(); }
  });

  // The search: from the data of search.js on the index page; elsewhere the
  // form sends the words to the index page.
  // Each entry: its kind and place by number, its name and href.
  var data = window.QUORIX_SEARCH;
  function search(words) {
    var q = words.trim().toLowerCase();
    results.textContent = '';
    if (!q) { results.hidden = true; return; }
    var first = [], rest = [], entries = data.entries;
    for (var i = 0; i < entries.length && first.length < 60; i++) {
      var name = entries[i][1].toLowerCase(), at = name.indexOf(q);
      if (at === 0) first.push(entries[i]); else if (at > 0 && rest.length < 60) rest.push(entries[i]);
    }
    var shown = first.concat(rest).slice(0, 60);
    shown.forEach(function (e) {
      var a = document.createElement('a');
      a.href = e[2];
      a.textContent = e[1];
      var k = document.createElement('span');
      k.className = 'kind';
      k.textContent = data.kinds[e[0]] + ' \u00b7 ' + data.places[e[3]];
      a.appendChild(k);
      results.appendChild(a);
    });
    if (!shown.length) { var p = document.createElement('p'); p.textContent = 'Nothing found.'; results.appendChild(p); }
    results.hidden = false;
  }
  if (box && results && data) {
    box.addEventListener('input', function () { search(box.value); });
    box.form.addEventListener('submit', function (ev) {
      ev.preventDefault();
      var a = results.querySelector('a');
      if (a) location.href = a.href;
    });
    box.addEventListener('keydown', function (ev) {
      if (ev.key === 'ArrowDown') { var a = results.querySelector('a'); if (a) { ev.preventDefault(); a.focus(); } }
    });
    results.addEventListener('keydown', function (ev) {
      var a = document.activeElement;
      if (ev.key === 'ArrowDown' && a.nextElementSibling) { ev.preventDefault(); a.nextElementSibling.focus(); }
      if (ev.key === 'ArrowUp') { ev.preventDefault(); (a.previousElementSibling || box).focus(); }
    });
    var asked = new URLSearchParams(location.search).get('q');
    if (asked) { box.value = asked; search(asked); }
  }

  // Sorting a table by the column whose heading was pressed.
  document.querySelectorAll('table.sortable th button').forEach(function (b) {
    b.addEventListener('click', function () {
      var th = b.parentNode, table = th.closest('table'), body = table.tBodies[0];
      var col = Array.prototype.indexOf.call(th.parentNode.children, th);
      var numeric = th.getAttribute('data-type') === 'n';
      var down = th.getAttribute('aria-sort') === 'ascending';
      th.parentNode.querySelectorAll('th').forEach(function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', down ? 'descending' : 'ascending');
      var rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (r, s) {
        var a = r.cells[col].textContent, c = s.cells[col].textContent;
        var d = numeric ? (parseFloat(a) || 0) - (parseFloat(c) || 0) : (a < c ? -1 : a > c ? 1 : 0);
        return down ? -d : d;
      });
      rows.forEach(function (r) { body.appendChild(r); });
    });
  });

  // A line of a long source linked on the wrong part: go to its part.
  var src = document.querySelector('.src[data-first]');
  function toLine() {
    var m = /^#L(\d+)$/.exec(location.hash);
    if (!src || !m) return;
    var line = +m[1], first = +src.getAttribute('data-first'), last = +src.getAttribute('data-last');
    if (line >= first && line <= last) return;
    var part = Math.floor((line - 1) / partLines()) + 1;
    var base = src.getAttribute('data-base');
    location.replace((part === 1 ? base : base + '-' + part) + '.html#L' + line);
  }
  var xref = null;
  var xrefNode = document.getElementById('xref');
  if (xrefNode) { try { xref = JSON.parse(xrefNode.textContent); } catch (e) { xref = null; } }
  function partLines() { return xref ? xref.pageLines : 4000; }
  toLine();
  window.addEventListener('hashchange', toLine);

  // The uses of an identifier, from the cross-reference, on hover or click.
  var pop = null, pinned = false;
  function closePop() { if (pop) { pop.remove(); pop = null; } pinned = false;
    document.querySelectorAll('var.on').forEach(function (e) { e.classList.remove('on'); }); }
  // A file of the uses is named by its source's number, as its page is.
  function lineHref(file, line) {
    var base = String(file);
    var part = Math.floor((line - 1) / xref.pageLines) + 1;
    return (part === 1 ? base : base + '-' + part) + '.html#L' + line;
  }
  function showUses(el) {
    if (!xref) return;
    var u = xref.uses[el.textContent];
    if (!u) return;
    closePop();
    pop = document.createElement('div');
    pop.className = 'uses-pop';
    pop.setAttribute('role', 'dialog');
    var h = document.createElement('strong');
    h.textContent = el.textContent + ' \u2014 used in ' + u[0] + (u[0] === 1 ? ' file' : ' files');
    pop.appendChild(h);
    u[1].forEach(function (f) {
      var row = document.createElement('div');
      row.appendChild(document.createTextNode(xref.files[f[0]] + ': '));
      f[1].forEach(function (line) {
        var a = document.createElement('a');
        a.href = lineHref(f[0], line);
        a.textContent = line;
        row.appendChild(a);
      });
      if (f[2] > f[1].length) row.appendChild(document.createTextNode('\u2026 (' + f[2] + ' lines)'));
      pop.appendChild(row);
    });
    var r = el.getBoundingClientRect();
    pop.style.left = (window.scrollX + r.left) + 'px';
    pop.style.top = (window.scrollY + r.bottom + 2) + 'px';
    document.body.appendChild(pop);
    el.classList.add('on');
  }
  document.addEventListener('click', function (ev) {
    var el = ev.target.closest ? ev.target.closest('.src var') : null;
    if (el) { showUses(el); pinned = true; return; }
    if (pop && !pop.contains(ev.target)) closePop();
  });
  document.addEventListener('mouseover', function (ev) {
    if (pinned) return;
    var el = ev.target.closest ? ev.target.closest('.src var') : null;
    if (el) showUses(el);
  });
})();
)JS";

}  // namespace

// Nothing of the run goes into the two texts: they are the same for every site. What differs from
// page to page reaches them through the page itself, by ids such as q, results and xref, by class
// names, by the data-first, data-last and data-base attributes, by --d and --u, and by
// window.QUORIX_SEARCH. The compiler checks none of these names, so a change to one must be made
// both here and where the pages are written, or the rule or feature quietly stops working.
void write_assets(SiteFiles& files) {
    // The style sheet also dresses what the script makes or changes while a page is open: the
    // .kind of a search result, .uses-pop, var.on, and the arrow that aria-sort puts in a table
    // heading. The script reads aria-sort back to choose the direction, ascending at the first
    // press and descending when it finds ascending, so that attribute is state as well as look.
    // The pop-up's z-index of 6 against the bar's 5 keeps it above the sticky bar when the page
    // scrolls.
    files.write("site.css", STYLE);
    // The script reads window.QUORIX_SEARCH and looks up its elements once, as it runs, so a page
    // must load it after search.js and after those elements are parsed; run earlier, it finds
    // nothing and the features stay off without an error. Within it, showUses closes the former
    // pop-up through closePop, which clears pinned. The click handler therefore sets pinned after
    // calling showUses; in the other order the next identifier under the mouse would replace the
    // pop-up that the click was meant to hold.
    files.write("site.js", SCRIPT);
}

}  // namespace quorix::site
