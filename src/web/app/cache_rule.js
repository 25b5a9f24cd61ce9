// What the app's caches are named, for the worker that keeps the app and the
// worker that withdraws it (make_app.py writes this into both): the folder's
// address (the worker's scope), one space and the version. So two copies of
// the app on one server keep their own caches, a release never shares one
// with the release before it, and withdrawing deletes every version's.
const appCacheName = (scope, version) => `${scope} ${version}`;
const isAppCache = (name, scope) => name.startsWith(`${scope} `);
