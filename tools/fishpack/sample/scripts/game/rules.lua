-- A module shipped as a signed script.
local rules = {}
rules.maxBullets = 20
function rules.score(fishValue, multiple) return fishValue * multiple end
return rules
