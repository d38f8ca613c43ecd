{ "name": "Custom/Fish", "renderQueue": 2000, "passCount": 2, "blend": "Alpha", "zWrite": false, "zTest": true, "cull": "Off",
  "tags": { "RenderType": "Transparent", "Queue": "Transparent" },
  "properties": [ { "name": "_MainTex", "type": "Texture", "default": "white" },
                  { "name": "_Color", "type": "Color", "default": [1, 1, 1, 1] },
                  { "name": "_Alpha", "type": "Range", "default": 1, "range": [0, 1] },
                  { "name": "_Steps", "type": "Int", "default": 3 },
                  { "name": "_Hit", "type": "Float" },
                  { "name": "_Dir", "type": "Vector", "default": [0, 1, 0, 0] } ] }
