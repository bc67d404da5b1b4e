// The administration page: every call carries the token typed in, which is
// kept for this tab only. Values from the service are shown as text, never
// as markup.
"use strict";

function token() {
  return sessionStorage.getItem("vesk-admin-token") || "";
}

function say(text, isError) {
  const message = document.getElementById("message");
  message.textContent = text;
  message.className = isError ? "error" : "";
}

async function call(method, path, body) {
  const init = { method: method, headers: { "Authorization": "Bearer " + token() } };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/x-www-form-urlencoded";
    init.body = body;
  }
  const answer = await fetch(path, init);
  const text = await answer.text();
  if (!answer.ok) {
    throw new Error(answer.status + ": " + text.trim());
  }
  return text;
}

function fill(tableId, text, withdraw) {
  const body = document.querySelector("#" + tableId + " tbody");
  body.replaceChildren();
  for (const line of text.split("\n")) {
    if (line === "") {
      continue;
    }
    const row = document.createElement("tr");
    const cells = line.split("\t");
    for (const value of cells) {
      const cell = document.createElement("td");
      cell.textContent = value;
      row.appendChild(cell);
    }
    if (withdraw) {
      const cell = document.createElement("td");
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = "Withdraw";
      button.className = "withdraw";
      button.dataset.id = cells[0];
      button.addEventListener("click", () => act(call("POST", "/admin/withdraw",
        "id=" + encodeURIComponent(cells[0]))));
      cell.appendChild(button);
      row.appendChild(cell);
    }
    body.appendChild(row);
  }
}

async function refresh() {
  fill("published", await call("GET", "/admin/published"), true);
  fill("audit", await call("GET", "/admin/audit?limit=50"), false);
}

async function act(promise) {
  try {
    say((await promise).trim(), false);
    await refresh();
  } catch (error) {
    say(error.message, true);
  }
}

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("connect").addEventListener("click", () => {
    sessionStorage.setItem("vesk-admin-token", document.getElementById("token").value);
    act(Promise.resolve("signed in"));
  });
  document.getElementById("publish").addEventListener("submit", (event) => {
    event.preventDefault();
    const form = new URLSearchParams(new FormData(event.target));
    act(call("POST", "/admin/publish", form.toString()));
  });
  if (token() !== "") {
    act(Promise.resolve("signed in"));
  }
});
