"""The six places' colours, shared by the model and the content generators."""

LOCATIONS = ["Farmland", "Harbor", "Timberland", "Canyon", "Highlands", "Glacier Bay"]


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# sky: above and the haze; bounce: the light from the ground; ground/ground2: the two ground
# colours; feature: a field, beach, clearing, dry bed, heather or ice patch; rows: crop rows on
# the feature tiles (None for none); trees: the two kinds that grow there.
PALETTES = [
    dict(key="farmland", sky="#9ed3f0", bounce="#c8b070", ground="#7cc25a", ground2="#8fce62",
         feature="#e8c45a", rows="#c8a040", water="#4aa3d8", shore="#e0cf98", accent="#c8452f",
         roof="#d0523a", wall="#f4ead8", wall2="#f2d8a0", yard="#b8d890", wood="#b07a48",
         stone="#a8a49c", stone2="#8f8b84", trunk="#7a5030", leaf="#4fa64a", leaf2="#6cbc50",
         fence="#f4f1ea", trees=["round", "round"]),
    dict(key="harbor", sky="#a8dcf5", bounce="#d8c490", ground="#9cc46a", ground2="#e9d39a",
         feature="#f0dca8", rows=None, water="#2f8fd0", shore="#f0dca8", accent="#f08a2a",
         roof="#3b9aa0", wall="#f6f2e8", wall2="#d8e8f0", yard="#e0d4a8", wood="#a87a50",
         stone="#b0aca4", stone2="#9a968e", trunk="#8a6040", leaf="#5aae4a", leaf2="#78c058",
         fence="#e8e0d0", trees=["palm", "round"]),
    dict(key="timberland", sky="#b6d9e6", bounce="#a89060", ground="#4f9a4a", ground2="#5fa850",
         feature="#8a6a44", rows="#6a4a2c", water="#3f86b0", shore="#b8a070", accent="#e0a030",
         roof="#6b4a30", wall="#d8b888", wall2="#c8a070", yard="#7ab060", wood="#8a5a34",
         stone="#98948c", stone2="#7e7a74", trunk="#6a4428", leaf="#2f6e3a", leaf2="#3f8a44",
         fence="#8a5a34", trees=["pine", "pine"]),
    dict(key="canyon", sky="#f4cfa0", bounce="#d89060", ground="#d2794a", ground2="#e0a85a",
         feature="#f0d49a", rows=None, water="#4a9ec0", shore="#f0d49a", accent="#3a9aa0",
         roof="#b85a3a", wall="#f0dcb8", wall2="#e8c898", yard="#e8c090", wood="#9a6a40",
         stone="#c06a40", stone2="#a85a36", trunk="#7a5030", leaf="#5a9a50", leaf2="#7aa858",
         fence="#9a6a40", trees=["cactus", "bush"]),
    dict(key="highlands", sky="#c2d2e0", bounce="#9a9070", ground="#8aa860", ground2="#7a9a58",
         feature="#a77aa8", rows="#8a5a90", water="#4a7a9a", shore="#a8a090", accent="#c8402a",
         roof="#6a7a94", wall="#e8e4da", wall2="#d0ccc0", yard="#9ab870", wood="#7a5a3a",
         stone="#9a9a96", stone2="#80807c", trunk="#6a4a30", leaf="#3f7a44", leaf2="#5a8a4a",
         fence="#9a9a96", trees=["pine", "bush"]),
    dict(key="glacier", sky="#d8ecf6", bounce="#b8c8d8", ground="#f2f6fa", ground2="#e2eef6",
         feature="#bfe0f0", rows=None, water="#1f4a7a", shore="#e8f2f8", accent="#d84a3a",
         roof="#3a6ab0", wall="#f8f4ec", wall2="#e0e8f0", yard="#e8eef4", wood="#7a5a40",
         stone="#8a96a4", stone2="#6e7a88", trunk="#6a4a34", leaf="#2f6048", leaf2="#3a7054",
         fence="#d84a3a", trees=["snowpine", "snowpine"]),
]
