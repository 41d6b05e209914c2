// A page's localStorage for the node build, so the browser's way of saving runs under node's
// test runner: items live in the JSON file named by LAPIDARY_FAKE_STORAGE, rewritten at every
// change (as a browser keeps them across reloads). With LAPIDARY_FAKE_STORAGE_FULL set, every
// write is refused as a full quota is.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';

const file = process.env.LAPIDARY_FAKE_STORAGE;
const items = new Map(existsSync(file) ? Object.entries(JSON.parse(readFileSync(file, 'utf8'))) : []);
const keep = () => writeFileSync(file, JSON.stringify(Object.fromEntries(items)));

globalThis.localStorage = {
  getItem: (name) => (items.has(name) ? items.get(name) : null),
  setItem(name, text) {
    if (process.env.LAPIDARY_FAKE_STORAGE_FULL) {
      throw new Error('QuotaExceededError: the quota has been exceeded');
    }
    items.set(String(name), String(text));
    keep();
  },
  removeItem(name) {
    items.delete(name);
    keep();
  },
};
