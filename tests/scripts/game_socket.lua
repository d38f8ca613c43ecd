-- Game sockets as a script uses them, against the loopback echo server that game_echo_server runs around
-- this script (its port is in FISH_GAME_SERVER_PORT): one socket per head type, typed messages echoed
-- back, link success, the server's close and closing.
local G = CS.GameBase.GameSocket
local LL = CS.GameBase.LuaGameSocketListener
local ByteArray = CS.Engine.ByteArray
local port = tonumber(os.getenv("FISH_GAME_SERVER_PORT") or "")
assert(port, "FISH_GAME_SERVER_PORT is not set: run this script through game_echo_server")

G.Init()
assert(G.g_bHasInit and G.g_gameSocket ~= nil)

-- socket type, head length, the type sent, the type read back from the echoed head
local sockets = {
    { type = 0, head = 12, msgType = 0x01020304, back = 0x01020304 },
    { type = 1, head = 1, msgType = 0x1AB, back = 0xAB },
    { type = 2, head = 24, msgType = -5, back = -5 },
    { type = 3, head = 8, msgType = 0x12345, back = 0x2345 },
}
local byKey = {}

-- head bytes reserved at the start, then the text
local function message(s, text)
    local b = ByteArray(s.head + #text)
    for i = 1, #text do b:Set(s.head + i - 1, text:byte(i)) end
    return b
end

-- sees only the mail socket's messages, and lets them pass on
local OnlyMail = { count = 0 }
function OnlyMail:AcceptSocketKey() return "s3" end
function OnlyMail:HandleNetMsg(type, bytes, len, key)
    assert(key == "s3", "a message of " .. key .. " reached the mail listener")
    self.count = self.count + 1
    return 0
end
LL.BindLuaTable(OnlyMail, 0)

local Net = {}
function Net:HandleNetStatus(type, name, text, key)
    local s = byKey[key]
    if not s then return 0 end
    s.statuses[#s.statuses + 1] = name
    if name == "socketLinkSuccess" then
        assert(type == 0 and text == "127.0.0.1:" .. port, key .. " linked as " .. text)
        local hello = message(s, "hello " .. key)
        G.SendMsgByte(key, hello, s.msgType)
        if s.type == 3 then assert(hello:Get(2) == 0xAA and hello:Get(3) == 0, "the head is written in place") end
    elseif name == "socketNotLink" then
        assert(s.bye, key .. ": the server closed before it echoed bye")
        assert(text == "异常关闭:Receive empty", text)
        s.closedByServer = true
        G.CloseSocket(key)
        assert(not G.IsConnect(key))
    end
    return 1
end
function Net:HandleNetMsg(type, bytes, len, key)
    local s = byKey[key]
    assert(type == s.back, key .. " read the type " .. type)
    assert(#bytes >= 256 and #bytes >= len and bytes:sub(len + 1) == string.rep("\0", #bytes - len),
        "the shared buffer is zero after the message")
    if s.type == 0 or s.type == 2 then assert(bytes:sub(9, 12) == "\xEF\xCD\xAB\0", key .. " version") end
    if s.type == 3 then assert(bytes:sub(3, 4) == "\xAA\0", key .. " version") end
    local body = bytes:sub(s.head + 1, len)
    if body == "hello " .. key then
        s.hello = true
        local bye = string.rep("\0", s.head) .. "bye"
        if key == "s0" then
            G.SetDefaultSocketKey(key)
            G.SendMsgByte(bye, s.msgType) -- the default socket
        else
            G.SendMsg(key, bye, s.msgType) -- the record form: marshalled bytes
        end
    elseif body == "bye" then
        s.bye = true
    else
        error(key .. " got " .. body)
    end
    return 1
end
local listener = LL.BindLuaTable(Net, 0)
assert(LL.BindLuaTable(Net, 5) == listener, "a table is bound once")

for _, s in ipairs(sockets) do
    s.key = "s" .. s.type
    s.statuses = {}
    byKey[s.key] = s
    G.CreateSock(s.key, s.type, 0, nil, 0)
    assert(not G.IsConnect(s.key))
    G.Connect(s.key, "127.0.0.1", port, "", 0)
    assert(G.IsConnect(s.key), s.key .. " did not connect")
end

local function state()
    local parts = {}
    for _, s in ipairs(sockets) do
        parts[#parts + 1] = s.key .. "[" .. table.concat(s.statuses, ",") .. (s.hello and " hello" or "") .. (s.bye and " bye" or "") .. "]"
    end
    return table.concat(parts, " ")
end

local Driver = {}
function Driver:Update()
    for _, s in ipairs(sockets) do
        if not s.closedByServer then
            if CS.Engine.Time.unscaledTime > 15 then error("timed out: " .. state()) end
            return
        end
    end
    for _, s in ipairs(sockets) do
        assert(table.concat(s.statuses, ",") == "socketNormal,socketLinkSuccess,socketNotLink", state())
        assert(not G.IsConnect(s.key))
    end
    assert(OnlyMail.count == 2, "the mail listener saw " .. OnlyMail.count .. " messages")
    assert(G.g_strDefSocketKey == "", "closing the default socket clears the default key")
    LL.UnBindLuaTable(Net)
    LL.UnBindLuaTable(OnlyMail)
    print("game sockets: " .. state())
    os.exit(0)
end
function Driver:OnApplicationQuit()
    for _, s in ipairs(sockets) do assert(s.closedByServer, "unfinished: " .. state()) end
end
CS.Engine.GameObject("game_socket_test"):AddComponent(CS.XluaTool.LuaBehaviour):BindLuaTable(Driver)
