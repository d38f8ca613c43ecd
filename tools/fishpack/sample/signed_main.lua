-- Runs with the persistent script folder made by "fishpack sign": the module must load through it.
local rules = require("game.rules")
assert(rules.maxBullets == 20, "the signed module did not load")
assert(rules.score(3, 4) == 12)
print("signed module loaded")
