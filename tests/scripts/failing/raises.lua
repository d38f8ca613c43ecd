-- An uncaught error: fishhost prints the traceback and exits with status 1.
local function inner() error("deliberate failure") end
inner()
