// Serves the built site on 127.0.0.1 as the browser test does (the compressed copies, the
// cache headers docs/web.md asks of a host): `scripts/web.sh` and `scripts/lighthouse.sh` use it.
//
//   node tests/web/serve_site.mjs SITE PORT
import { serve } from "./browser_support.mjs";

const [site, port] = process.argv.slice(2);
const server = await serve(site, Number(port || 8021));
console.log(`serving ${site} on http://127.0.0.1:${server.address().port}/`);
