#pragma once

class Tstock;

// The purchasing buttons of the stock document window, added once it knows its kind: goods in
// gets "รับสินค้าตามใบสั่งซื้อ" and "พิมพ์สติ๊กเกอร์", purchase orders get "ปิดใบสั่งซื้อ" for users of levels 1 to 3.
void AttachPurchasing(Tstock *window);

// What the buttons do (the tests press them through these).
void ReceiveAgainstOrder(Tstock *window);
void CloseShownOrder(Tstock *window);
// The stickers of the goods-in document shown.
void PrintDocumentStickers(Tstock *window);
