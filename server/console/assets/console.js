// The console page: a sign-in form and three pages (configuration, leaderboards, health) over
// the /console/api calls. Every text from the server goes in through textContent, never as HTML.
"use strict";

(function () {
  const api = "/console/api/";
  let csrf = "";
  let operatorName = "";
  let healthTimer = 0;

  const $ = (sel) => document.querySelector(sel);

  function el(tag, text, cls) {
    const e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = String(text);
    if (cls) e.className = cls;
    return e;
  }

  function when(seconds) {
    if (!seconds) return "—";
    const d = new Date(seconds * 1000);
    return d.toLocaleString("ru-RU", { dateStyle: "short", timeStyle: "medium" });
  }

  function showStatus(text, isError) {
    const s = $("#status");
    s.textContent = text;
    s.className = isError ? "error" : "";
    s.hidden = !text;
  }

  // One call to the console's API; changes carry the session's CSRF token.
  async function call(method, path, body) {
    const headers = {};
    if (method !== "GET") {
      headers["Content-Type"] = "application/json";
      headers["X-CSRF-Token"] = csrf;
    }
    const res = await fetch(api + path, {
      method,
      headers,
      credentials: "same-origin",
      body: method === "GET" ? undefined : JSON.stringify(body || {}),
    });
    let data = {};
    try { data = await res.json(); } catch (e) { data = {}; }
    if (res.status === 401 && path !== "signin") {
      signedOut();
      throw new Error("Сессия закончилась, войдите снова (session ended)");
    }
    if (!res.ok) {
      const msg = (data.error && data.error.message) || "HTTP " + res.status;
      const err = new Error(msg);
      err.status = res.status;
      err.code = data.error && data.error.code;
      throw err;
    }
    return data;
  }

  function fill(table, rows, columns) {
    const body = $(table + " tbody");
    body.replaceChildren();
    if (!rows.length) {
      const tr = el("tr", null, "empty");
      const td = el("td", "пусто (empty)");
      td.colSpan = columns;
      tr.append(td);
      body.append(tr);
    }
    return body;
  }

  function button(text, cls, onClick) {
    const b = el("button", text, "small " + (cls || ""));
    b.type = "button";
    b.addEventListener("click", onClick);
    return b;
  }

  function guard(fn) {
    return async (...args) => {
      try {
        await fn(...args);
      } catch (e) {
        showStatus(e.message, true);
      }
    };
  }

  // Pages.
  const pages = ["signin", "config", "boards", "health"];

  function show(page) {
    showStatus("");
    for (const p of pages) $("#page-" + p).hidden = p !== page;
    for (const a of document.querySelectorAll("nav a"))
      a.classList.toggle("current", a.dataset.page === page);
    clearInterval(healthTimer);
    if (page === "config") guard(loadConfig)();
    if (page === "boards") guard(loadBoards)();
    if (page === "health") {
      guard(loadHealth)();
      healthTimer = setInterval(guard(loadHealth), 5000);
    }
  }

  function route() {
    if (!csrf) return show("signin");
    const page = location.hash.slice(1);
    show(pages.includes(page) && page !== "signin" ? page : "config");
  }

  function signedIn(data) {
    csrf = data.csrf;
    operatorName = data.operator;
    $("#nav").hidden = false;
    $("#signout").textContent = "Выйти (" + operatorName + ")";
    route();
  }

  function signedOut() {
    csrf = "";
    operatorName = "";
    $("#nav").hidden = true;
    show("signin");
  }

  // Configuration.
  async function loadConfig() {
    const [config, history] = await Promise.all([call("GET", "config"), call("GET", "config/history")]);
    let body = fill("#promo-table", config.promo, 3);
    for (const p of config.promo) {
      const tr = el("tr");
      tr.dataset.key = p.key;
      tr.append(el("td", p.key), el("td", p.value || "—", "value"), el("td", p.redeemed, "num"));
      body.append(tr);
    }
    body = fill("#config-table", config.entries, 4);
    for (const e of config.entries) {
      const tr = el("tr");
      tr.dataset.key = e.key;
      const who = el("td", (e.updated_by || "—") + " · " + when(e.updated_at), "by");
      const actions = el("td", null, "actions");
      actions.append(
        button("Изменить", "", () => {
          const form = $("#config-form");
          form.key.value = e.key;
          form.value.value = e.value;
          form.value.focus();
        }),
        button("Удалить", "danger", guard(async () => {
          if (!confirm("Удалить ключ " + e.key + "? (remove)")) return;
          await call("DELETE", "config/" + encodeURIComponent(e.key));
          showStatus("Ключ " + e.key + " удалён");
          await loadConfig();
        })));
      tr.append(el("td", e.key), el("td", e.value, "value"), who, actions);
      body.append(tr);
    }
    body = fill("#history-table", history.history, 5);
    for (const h of history.history) {
      const tr = el("tr");
      tr.append(el("td", when(h.at)), el("td", h.operator), el("td", h.key),
                el("td", h.old === null ? "(нет)" : h.old, "value"),
                el("td", h.new === null ? "(удалён)" : h.new, "value"));
      body.append(tr);
    }
  }

  // Leaderboards, players and the audit log.
  let boardsLoaded = false;

  async function loadBoards() {
    if (!boardsLoaded) {
      const list = await call("GET", "boards");
      const select = $("#board-select");
      select.replaceChildren();
      for (const b of list.boards) {
        const o = el("option", b.title === b.id ? b.id : b.title + " (" + b.id + ")");
        o.value = b.id;
        select.append(o);
      }
      boardsLoaded = true;
    }
    await Promise.all([loadBoard(), loadAudit()]);
  }

  async function loadBoard() {
    const board = $("#board-select").value;
    if (!board) return;
    const data = await call("GET", "boards/" + encodeURIComponent(board) + "?limit=100");
    const body = fill("#board-table", data.records, 5);
    for (const r of data.records) {
      const tr = el("tr");
      tr.dataset.player = r.player_id;
      const actions = el("td", null, "actions");
      actions.append(
        button("Удалить запись", "danger", guard(async () => {
          const reason = prompt("Удалить запись " + r.name + " (" + r.score + ")? Причина (reason):", "");
          if (reason === null) return;
          await call("DELETE", "boards/" + encodeURIComponent(board) + "/records/" + r.player_id, { reason });
          showStatus("Запись игрока " + r.name + " удалена");
          await Promise.all([loadBoard(), loadAudit()]);
        })),
        banButton(r.player_id, r.name, false));
      tr.append(el("td", r.rank, "num"), el("td", r.name + " · id " + r.player_id), el("td", r.score, "num"),
                el("td", when(r.set_at), "when"), actions);
      body.append(tr);
    }
  }

  function banButton(id, name, banned) {
    return button(banned ? "Разбанить" : "Бан", banned ? "" : "danger", guard(async () => {
      const reason = prompt((banned ? "Снять бан с " : "Забанить ") + name + "? Причина (reason):", "");
      if (reason === null) return;
      await call(banned ? "DELETE" : "PUT", "players/" + id + "/ban", { reason });
      showStatus(banned ? "Бан снят: " + name : "Игрок " + name + " забанен (ban)");
      await loadAudit();
      if ($("#search-form").q.value) await search();
    }));
  }

  async function search() {
    const q = $("#search-form").q.value.trim();
    if (!q) return;
    const data = await call("GET", "players?q=" + encodeURIComponent(q));
    const body = fill("#players-table", data.players, 4);
    for (const p of data.players) {
      const tr = el("tr", null, p.banned ? "banned" : "");
      const actions = el("td", null, "actions");
      actions.append(banButton(p.player_id, p.name, p.banned));
      tr.append(el("td", p.player_id, "num"), el("td", p.name + (p.banned ? " (бан)" : "")),
                el("td", when(p.created_at), "when"), actions);
      body.append(tr);
    }
  }

  const actionNames = { remove_record: "удалена запись", ban: "бан", unban: "снят бан" };

  async function loadAudit() {
    const data = await call("GET", "audit?limit=50");
    const body = fill("#audit-table", data.audit, 5);
    for (const a of data.audit) {
      const tr = el("tr");
      tr.append(el("td", when(a.at)), el("td", a.operator),
                el("td", (actionNames[a.action] || a.action) + " (" + a.action + ")"),
                el("td", a.target), el("td", a.detail, "value"));
      body.append(tr);
    }
  }

  // Health.
  async function loadHealth() {
    if ($("#page-health").hidden) return;
    const data = await call("GET", "health");
    $("#health-window").textContent = data.window_seconds ? data.window_seconds.toFixed(1) : "всё время";
    const body = fill("#health-table", data.routes, 4);
    for (const r of data.routes) {
      const tr = el("tr");
      const cells = [el("td", r.route, "route"), el("td", r.per_second.toFixed(1), "num"),
                     el("td", (r.error_rate * 100).toFixed(2) + " %", "num"),
                     el("td", r.requests ? r.p99_ms.toFixed(1) : "—", "num")];
      ["", "req/s", "5xx", "p99, мс"].forEach((label, i) => { if (label) cells[i].dataset.label = label; });
      tr.append(...cells);
      body.append(tr);
    }
  }

  // Wiring.
  document.addEventListener("DOMContentLoaded", () => {
    $("#signin-form").addEventListener("submit", async (ev) => {
      ev.preventDefault();
      const form = ev.target;
      const error = $("#signin-error");
      error.hidden = true;
      try {
        const data = await call("POST", "signin", { name: form.name.value.trim(), password: form.password.value });
        form.password.value = "";
        showStatus("");
        signedIn(data);
      } catch (e) {
        error.textContent = e.code === "locked"
          ? "Слишком много неверных паролей: вход закрыт на время (locked)"
          : e.status === 401 ? "Неверное имя или пароль (wrong password)" : e.message;
        error.hidden = false;
      }
    });
    $("#signout").addEventListener("click", guard(async () => {
      await call("POST", "signout");
      signedOut();
    }));
    $("#config-form").addEventListener("submit", guard(async (ev) => {
      ev.preventDefault();
      const form = ev.target;
      const key = form.key.value.trim();
      await call("PUT", "config/" + encodeURIComponent(key), { value: form.value.value });
      showStatus("Сохранено: " + key);
      form.reset();
      await loadConfig();
    }));
    $("#board-select").addEventListener("change", guard(loadBoard));
    $("#search-form").addEventListener("submit", guard(async (ev) => {
      ev.preventDefault();
      await search();
    }));
    window.addEventListener("hashchange", route);
    // A session that is still alive (the cookie) picks up where it was.
    call("GET", "session").then(signedIn, () => signedOut());
  });
})();
